/*
 * Switches one part of a referenced object, or logs who asked, for which field and on which object
 * when that part is absent. Only the part may be missing: an empty reference still stops the
 * caller.
 */
#include "missions/by_index.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/ui/ui.h"

namespace mw {

void setImageEnabled(const Component& owner, const Ref<GameObject>& object, std::string_view field, bool on) {
  GameObject& o = *object;  // no object at all stops the step, as every missing reference does
  if (auto* image = o.getComponent<Image>()) {
    image->setEnabled(on);
    return;
  }
  log(std::string(owner.className()) + " on '" + owner.gameObject().path() + "': " + std::string(field) + " ('" +
      o.path() + "') has no Image; skipped");
}

void hideChild(const Component& owner, const Ref<GameObject>& object, std::string_view field, std::size_t index) {
  GameObject& o = *object;
  // For an object with two children and index 3, nothing is changed and the log reads "has 2
  // children, none at index 3".
  if (GameObject* child = o.child(index)) {
    child->setActive(false);
    return;
  }
  log(std::string(owner.className()) + " on '" + owner.gameObject().path() + "': " + std::string(field) + " ('" +
      o.path() + "') has " + std::to_string(o.childCount()) + " children, none at index " + std::to_string(index) +
      "; skipped");
}

}  // namespace mw
