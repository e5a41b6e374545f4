/*
 * Turns the character controller's collisions into the end of a level. Each hit is matched by
 * object name for success and by tag for failure; either outcome freezes time, opens a dialog
 * through the main camera and hides the controls. Two static flags, cleared in start, record the
 * outcome.
 */
#include "frontend/CollisionDetection.h"

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/core/world.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/SettingsKeys.h"

namespace mw {

bool CollisionDetection::val = false;
bool CollisionDetection::failed = false;

void CollisionDetection::describe(ClassBuilder<CollisionDetection>& c) {
  c.classState(&CollisionDetection::val, false).classState(&CollisionDetection::failed, false);
  c.field("controls", &CollisionDetection::controls, Field::Required)
      .field("playerCube", &CollisionDetection::playerCube, Field::Required)
      .field("tmCash", &CollisionDetection::tmCash, Field::Required);
}

void CollisionDetection::start() {
  // The flags are class-wide and outlive the scene's objects, so a win left set here would block
  // the next level's reward.
  val = false;
  failed = false;
  playerCube->setActive(false);
}

void CollisionDetection::onControllerColliderHit(ControllerColliderHit& hit) {
  GameObject* touched = hit.gameObject;
  if (!touched) return;
  log(touched->name);
  if (touched->name == "destination") {
    log(touched->name);
    reachDestination();
  }
  if (touched->tag == "fail") fail();
}

// A level already lost is not won afterwards: no pay, no success on record.
void CollisionDetection::reachDestination() {
  // The controller can report the same object repeatedly; val limits the reward to one payment.
  if (val || failed) return;
  SettingsStore& store = settings();
  // Stored cash of 250 becomes 350, and the label then shows the stored figure.
  store.setInt(SettingsKeys::myCash, store.getInt(SettingsKeys::myCash) + kReward);
  tmCash->text = std::to_string(store.getInt(SettingsKeys::myCash));
  val = true;
  world().setTimeScale(0);
  GameDialogs::ofMainCamera(world()).Dia_Success();
  controls->setActive(false);
}

void CollisionDetection::fail() {
  failed = true;
  GameDialogs::ofMainCamera(world()).Dia_Failed();
  world().setTimeScale(0);
  controls->setActive(false);
}

}  // namespace mw
