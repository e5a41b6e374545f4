/*
 * Makes the vehicle's rigidbody kinematic when "parkingcube" enters its trigger, and leaves the
 * release to the delay routine.
 */
#include "missions/stopCar.h"

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "levelflow/StepHint.h"

namespace mw {

void stopCar::describe(ClassBuilder<stopCar>& c) { c.routine("delay", &stopCar::delay); }

void stopCar::onTriggerEnter(Collider& other) {
  GameObject& entered = other.gameObject();
  if (entered.name != "parkingcube") return;
  // Switched off at the first touch, so the same cube does not stop the vehicle again after its
  // release.
  entered.setActive(false);
  log("Car Collided with the box!");
  gameObject().require<Rigidbody>().setKinematic(true);
  StepHint::say(*this, "Stopped at the line: 3 s");
  startRoutine("delay");
}

Routine stopCar::delay() {
  co_await wait(kStop);
  gameObject().require<Rigidbody>().setKinematic(false);
  StepHint::say(*this, "");
}

}  // namespace mw
