#include "missions/RiderRelay.h"

namespace mw {

void RiderRelay::describe(ClassBuilder<RiderRelay>& c) {
  c.field("rider", &RiderRelay::rider, Field::Required).field("car", &RiderRelay::car);
}

// Walking to the car with W must not drive it away.
void RiderRelay::update() {
  if (CarPhysicsController* controller = car.get()) controller->canControl = rider->seated();
}

void RiderRelay::onTriggerEnter(Collider& other) { rider->enteredBySeat(other, *this); }

}  // namespace mw
