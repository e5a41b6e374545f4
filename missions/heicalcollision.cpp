/*
 * Turns collisions of its own object into lost lives, halted traffic cars and a failed level,
 * chosen by the tag of the object hit. A knock goes through the life count first and then through
 * the tag cases, so one collision can do both. The last life and the fatal hits both end in the
 * levelFailed routine, which takes the controls away, changes cameras and finally opens the failed
 * dialog.
 */
#include "missions/heicalcollision.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/input/input.h"
#include "engine/packages/car/car_physics_controller.h"
#include "engine/packages/radar/RadarSystem.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "levelflow/GameDialogs.h"
#include "missions/CharterScript.h"

namespace mw {

void heicalcollision::describe(ClassBuilder<heicalcollision>& c) {
  using H = heicalcollision;
  // playerLife may be short or hold empty entries, because loseLife checks an icon before hiding
  // it. The required references are used without such a check.
  c.field("playerLife", &H::playerLife)
      .field("lifeCount", &H::lifeCount, Range{1, 100})
      .field("tag", &H::tag, Range::atLeast(0))
      .field("traficCars", &H::traficCars)
      .field("levelFailText", &H::levelFailText, Field::Required)
      .field("carcontrol", &H::carcontrol, Field::Required)
      .field("cartitlecontrolbutton", &H::cartitlecontrolbutton, Field::Required)
      .field("carcamera", &H::carcamera, Field::Required)
      .routine("levelFailed", &H::levelFailed);
}

void heicalcollision::skipped(const std::string& what) const {
  log("heicalcollision on '" + gameObject().path() + "': " + what + "; skipped");
}

void heicalcollision::start() {
  if (GameObject* pause = world().findWithTag("pause")) pause->setActive(true);
  else skipped("no object tagged \"pause\" to show");
}

void heicalcollision::onCollisionEnter(Collision& collision) {
  GameObject* o = collision.gameObject;
  if (!o) return;
  // Until the driver is aboard the bus stands parked: the driver walking into it is no knock.
  if (auto* car = gameObject().getComponent<CarPhysicsController>(); car && !car->canControl) return;
  log("Bus Takra with Cone " + o->name + "jjj" + o->tag);
  // Cars, civilians and passengers are not exempt here: unless isCollided is set, hitting one
  // costs a life before its own case below runs.
  if (o->tag != "ground" && o->tag != "parking" && !isCollided) loseLife();
  if (o->tag == "cars") stopTrafficCar(*o);
  if (o->tag == "civilian") fatalHit(*o, "You have killed a Civilian");
  if (o->tag == "passanger") fatalHit(*o, "You have killed a Passanger");
}

void heicalcollision::onCollisionExit(Collision& collision) {
  // Ending contact with anything but the ground lets knocks count again, and that includes objects
  // tagged "parking", which cost no life themselves.
  if (collision.gameObject && collision.gameObject->tag != "ground") isCollided = false;
}

// Every knock that counts costs a life, whichever traffic car was hit last.
void heicalcollision::loseLife() {
  Input::get().vibrate();
  // With five lives and five icons, the first knock hides icon 4 and leaves lifeCount at 4. The
  // fifth finds lifeCount at 1, hides icon 0 and goes on to the failure below. A missing icon is
  // only logged; the life is lost all the same.
  const int icon = lifeCount - 1;
  if (icon >= 0 && icon < static_cast<int>(playerLife.size()) && playerLife[static_cast<std::size_t>(icon)])
    playerLife[static_cast<std::size_t>(icon)]->setActive(false);
  else
    skipped("no life icon " + std::to_string(icon) + " of " + std::to_string(playerLife.size()) + " to hide");
  if (lifeCount >= 2) {
    --lifeCount;
    return;
  }
  if (GameObject* pause = world().findWithTag("pause")) {
    if (auto* box = pause->getComponent<BoxCollider>()) box->setEnabled(false);
  } else {
    skipped("no object tagged \"pause\" to stop");
  }
  startRoutine("levelFailed");
  isCollided = true;
}

// The hit car's own mover is kept for its restart, so two cars hit close together both drive on.
void heicalcollision::stopTrafficCar(GameObject& car) {
  // The object hit may be just a part of the car, so the mover is looked for up the parent chain.
  auto* mover = car.getComponentInParent<CharterScript>();
  if (!mover) {
    skipped("traffic car '" + car.path() + "' has no CharterScript");
    return;
  }
  mover->setEnabled(false);
  tag = mover->tag;
  log("trafic car collided" + std::to_string(tag));
  startRoutine(addCharterScripttoTraficCar(Ref<CharterScript>(mover)), "addCharterScripttoTraficCar");
}

Routine heicalcollision::addCharterScripttoTraficCar(Ref<CharterScript> car) {
  co_await wait(kTrafficCarStands);
  // The car can be gone by the end of the wait; an empty reference is then passed over.
  if (CharterScript* mover = car.get()) mover->setEnabled(true);
}

// The reason text is set before the routine starts. Animation, mover and collider are each
// optional on the person, and the level fails without them too. With the box off, the bus can no
// longer strike the body through it.
void heicalcollision::fatalHit(GameObject& person, const std::string& message) {
  levelFailText->text = message;
  if (auto* animation = person.getComponent<Animation>()) animation->play("death");
  if (auto* mover = person.getComponent<CharterScript>()) mover->setEnabled(false);
  if (auto* box = person.getComponent<BoxCollider>()) box->setEnabled(false);
  startRoutine("levelFailed");
}

Routine heicalcollision::levelFailed() {
  carcontrol->setActive(false);
  cartitlecontrolbutton->setActive(false);
  if (auto* radar = gameObject().getComponent<RadarSystem>()) radar->setEnabled(false);
  co_await wait(0.02f);
  // The main camera comes on before the car's goes off, so the view is handed over without a gap
  // between them.
  world().requireTagged("MainCamera").require<Camera>().setEnabled(true);
  carcamera->setActive(false);
  gameObject().require<Rigidbody>().setKinematic(true);
  co_await wait(4);
  GameDialogs::ofMainCamera(world()).Dia_Failed();
  // Time is stopped last, after both waits: a wait that runs on game time would not end at scale
  // 0.
  world().setTimeScale(0);
  log("Bhai g dobara start karo");
}

}  // namespace mw
