#pragma once
// Steps that reach an object's parts by index or by component: one that is not there is
// logged and skipped, and the steps after it still run.
#include <string>
#include <string_view>

#include "engine/core/ref.h"

namespace mw {

class Component;
class GameObject;

/// Enables or disables the image of `object`; without one: a log line naming `owner` and `field`.
void setImageEnabled(const Component& owner, const Ref<GameObject>& object, std::string_view field, bool on);
/// Hides child `index` of `object`; past its last child: a log line naming `owner` and `field`.
void hideChild(const Component& owner, const Ref<GameObject>& object, std::string_view field, std::size_t index);

}  // namespace mw
