#pragma once
// The car package's on-screen buttons: objects with a rect and an image. A button takes
// presses only while its image is enabled, so the game hides and disables it in one step.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/game_object.h"

namespace mw {

class World;

/// The UI elements under the pointers held down this frame: the mouse button on a
/// desktop, every finger on Android. Worked out once a frame for all buttons.
class PointedElements {
 public:
  static PointedElements now(World& world);
  bool contains(const GameObject* o) const;

 private:
  std::vector<const GameObject*> elements_;
};

struct CarButton {
  explicit CarButton(const char* field) : object(field) {}
  Ref<GameObject> object;
  /// Held by a pointer in this frame.
  bool pressed = false;

  /// Takes this frame's pointers; a button the scene left empty is never pressed.
  void update(const PointedElements& pointed);
};

}  // namespace mw
