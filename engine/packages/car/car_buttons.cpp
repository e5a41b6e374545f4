#include "engine/packages/car/car_buttons.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace mw {

PointedElements PointedElements::now(World& world) {
  PointedElements out;
  Input& in = Input::get();
  auto add = [&](vec2 at) {
    if (GameObject* o = uiElementAt(world, at)) out.elements_.push_back(o);
  };
  if (world.platform() == kPlatformAndroid) {
    for (const Touch& t : in.touches())
      if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) add(t.position);
  } else if (in.mouseButton(0)) {
    add(in.mousePosition());
  }
  return out;
}

bool PointedElements::contains(const GameObject* o) const {
  return o && std::find(elements_.begin(), elements_.end(), o) != elements_.end();
}

// The topmost element under a pointer is the one pressed, and an element only counts with
// its image enabled: a hidden button lets the press through to whatever lies below.
void CarButton::update(const PointedElements& pointed) { pressed = pointed.contains(object.get()); }

}  // namespace mw
