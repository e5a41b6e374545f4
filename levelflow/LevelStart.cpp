#include "levelflow/LevelStart.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "levelflow/TimeController.h"

namespace mw {

void LevelStart::describe(ClassBuilder<LevelStart>& c) {
  // Every one of these is switched on the way into the level; an empty one would leave the
  // level stuck behind its panel with the clock off, so the scene check asks for them all.
  c.field("MD", &LevelStart::MD, Field::Required)
      .field("LSB", &LevelStart::LSB, Field::Required)
      .field("Loading", &LevelStart::Loading, Field::Required)
      // The vehicle comes in with the clock, before any progress: it may wait inactive.
      .field("car", &LevelStart::car, Field::Required)
      .bringsIn()
      .field("btnView", &LevelStart::btnView, Field::Required)
      .field("joystick", &LevelStart::joystick, Field::Required)
      .field("joystick2", &LevelStart::joystick2, Field::Required)
      .field("timegame", &LevelStart::timegame, Field::Required)
      .field("cash", &LevelStart::cash, Field::Required)
      .field("cam", &LevelStart::cam, Field::Required)
      .routine("levelStart", &LevelStart::levelStart);
}

void LevelStart::start() { MD->setActive(true); }

void LevelStart::update() {
  Input& in = Input::get();
  ray = cam->screenPointToRay(in.pointerPosition());
  if (in.pointerPressed() && Physics::raycast(ray.origin, ray.direction, hit, Physics::kInfinity) &&
      hit.gameObject() == LSB.get()) {
    MD->setActive(false);
    Loading->setActive(true);
    startRoutine("levelStart");
  }
}

Routine LevelStart::levelStart() {
  co_await wait(0.1f);
  car->setActive(true);
  btnView->setActive(true);
  joystick->setActive(true);
  joystick2->setActive(true);
  Loading->setActive(false);
  timegame->setActive(true);
  cash->setActive(true);
  // A level without its pause button still gets its clock.
  GameObject* pause = world().findWithTag("pause");
  if (auto* pauseBox = pause ? pause->getComponent<BoxCollider>() : nullptr)
    pauseBox->setEnabled(true);
  else
    log("LevelStart: no object tagged \"pause\" with a BoxCollider on '" + gameObject().path() + "'");
  // Its level start runs before its first frame, so the clock begins here.
  world().requireTagged("MainCamera").require<TimeController>().setEnabled(true);
}

}  // namespace mw
