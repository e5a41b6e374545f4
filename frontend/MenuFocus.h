#pragma once
// The menu selection a game controller moves: the stick or d-pad moves it to the nearest item
// that way on the screen, A presses it, B presses the screen's way back. The selected item is
// framed. The pointer takes over again at its first press.
//
// An item is a canvas button, a 3D menu object (one with a collider, pressed through the
// pointer's ray), or an object whose canvas buttons are all items. Only what can be pressed
// now counts: active, and a button enabled and interactable (a locked level's is not). A
// full-screen advertisement takes the selection while it shows: its Close first, B closes it.
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mw {

class MenuFocus : public Behaviour {
  MW_CLASS(MenuFocus)
 public:
  static void describe(ClassBuilder<MenuFocus>& c);

  std::vector<Ref<GameObject>> items;
  /// Selected first: the first of these that is an item now (else the first item).
  std::vector<Ref<GameObject>> first;
  /// What B presses: the first of these that is an item now. On Android B is the back key,
  /// which the screens answer themselves.
  std::vector<Ref<GameObject>> back;

  void update() override;
  void onGUI() override;

  /// The selected item, or nullptr while nothing is selected.
  GameObject* selected();
  /// The 3D item that A (or B) pressed in this frame, for the menus that read presses off the
  /// pointer's ray; nullptr when none. Canvas buttons are clicked here, as a press would.
  GameObject* pressed();
  /// The item's rectangle on screen, top-down pixels: x, y, width, height.
  vec4 screenRect(GameObject& item) const;

 private:
  /// This frame's moves and presses, once, whichever of the calls above comes first.
  void settle();
  std::vector<GameObject*> selectable() const;
  void collect(GameObject& object, bool root, std::vector<GameObject*>& out) const;
  GameObject* firstOf(const std::vector<Ref<GameObject>>& list, const std::vector<GameObject*>& now) const;
  GameObject* nearestToward(vec2 direction, const std::vector<GameObject*>& now);
  GameObject* press(GameObject* item);

  long long settledFrame_ = -1;
  Ref<GameObject> selected_;
  GameObject* pressed_ = nullptr;
  bool shown_ = false;  // the pad is in use: the selection is framed
};

}  // namespace mw
