#include "driving/SteerModeSign.h"

#include <string>

#include "driving/Rotation.h"
#include "engine/core/world.h"
#include "engine/render/renderers.h"

namespace mw {

void SteerModeSign::describe(ClassBuilder<SteerModeSign>&) {}

void SteerModeSign::start() {
  for (auto& o : world().objects())
    if (!o->isDestroyed())
      for (CarPhysicsController* car : o->getComponents<CarPhysicsController>()) cars_.emplace_back(car);
}

// The controller that takes the player's input speaks for the level; before anyone is at its
// controls (a driver still walking to it), the first one does.
SteerMode SteerModeSign::shown() const {
  const CarPhysicsController* first = nullptr;
  for (const Ref<CarPhysicsController>& ref : cars_) {
    const CarPhysicsController* car = ref.get();
    if (!car) continue;
    if (car->enabled() && car->canControl) return steerModeOf(car->steerByAccelerometer, car->steerByWheel);
    if (!first) first = car;
  }
  if (first) return steerModeOf(first->steerByAccelerometer, first->steerByWheel);
  return Rotation::steerMode(world());
}

void SteerModeSign::update() {
  TextMesh& sign = gameObject().require<TextMesh>();
  std::string text = std::string("SET\n") + steerModeLabel(shown());
  if (sign.text != text) sign.text = std::move(text);
}

}  // namespace mw
