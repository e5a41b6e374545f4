#include "driving/StuckHint.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "levelflow/TimeController.h"

namespace mw {

void StuckHint::describe(ClassBuilder<StuckHint>& c) {
  c.field("hint", &StuckHint::hint).field("after", &StuckHint::after).field("stillSpeed", &StuckHint::stillSpeed);
}

void StuckHint::start() { hint->setActive(false); }

void StuckHint::update() {
  auto& car = gameObject().require<CarController>();
  auto& body = gameObject().require<Rigidbody>();
  GameObject& shown = *hint;
  const float speed = glm::length(body.velocity());
  // A body made kinematic is held by its task (stopped at a bay), not stuck.
  const bool driving =
      car.enabled() && !body.isKinematic() && !TimeController::isGamePaused && !TimeController::isTimeOver;

  if (shown.activeSelf()) {
    // Gone once the player has changed gear and got moving, or a while after letting go.
    const bool freed = car.isForwardGear != forwardAtHint_ && speed > 2 * stillSpeed;
    idleFor_ = CarController::apply_gas ? 0 : idleFor_ + gameTime().deltaTime;
    if (freed || !driving || idleFor_ > kLinger) {
      shown.setActive(false);
      stuckFor_ = 0;
    }
    return;
  }
  if (driving && CarController::apply_gas && speed < stillSpeed) stuckFor_ += gameTime().deltaTime;
  else stuckFor_ = 0;
  if (stuckFor_ >= after) {
    forwardAtHint_ = car.isForwardGear;
    idleFor_ = 0;
    shown.setActive(true);
  }
}

}  // namespace mw
