/*
 * Switches the driving buttons and the rpm object on at start and off again when "truckDesCube"
 * enters the trigger. That entry also starts the routine which waits and then opens the success
 * dialog, found through the main camera.
 */
#include "missions/Level2.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "levelflow/GameDialogs.h"
#include "missions/by_index.h"

namespace mw {

void Level2::describe(ClassBuilder<Level2>& c) {
  c.field("gas", &Level2::gas, Field::Required)
      .field("brake", &Level2::brake, Field::Required)
      .field("handbrake", &Level2::handbrake, Field::Required)
      .field("right", &Level2::right, Field::Required)
      .field("left", &Level2::left, Field::Required)
      .field("rpm", &Level2::rpm, Field::Required)
      .routine("showSuccessDailog", &Level2::showSuccessDailog);
}

void Level2::setButtonImages(bool on) {
  setImageEnabled(*this, gas, "gas", on);
  setImageEnabled(*this, brake, "brake", on);
  setImageEnabled(*this, handbrake, "handbrake", on);
  setImageEnabled(*this, right, "right", on);
  setImageEnabled(*this, left, "left", on);
}

void Level2::start() {
  setButtonImages(true);
  rpm->setActive(true);
}

void Level2::onTriggerEnter(Collider& other) {
  GameObject& entered = other.gameObject();
  if (entered.name != "truckDesCube") return;
  // Switched off at the first touch, so the same cube cannot start the ending twice.
  entered.setActive(false);
  // A kinematic body no longer answers to forces, so the truck stays put through the wait before
  // the dialog.
  gameObject().require<Rigidbody>().setKinematic(true);
  setButtonImages(false);
  rpm->setActive(false);
  startRoutine("showSuccessDailog");
}

Routine Level2::showSuccessDailog() {
  co_await wait(2);
  GameDialogs::ofMainCamera(world()).Dia_Success();
}

}  // namespace mw
