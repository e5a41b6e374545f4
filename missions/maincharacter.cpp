/*
 * Sorts trigger entries by the name of the object entered into two hand-overs, getting into the
 * car and delivering. On foot the entries arrive directly; once seated_ is set, the car passes its
 * own in through enteredBySeat. Both ways meet in entered, which also carries the behaviour that
 * is to run the closing routine.
 */
#include "missions/maincharacter.h"

#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "levelflow/GameDialogs.h"
#include "missions/by_index.h"

namespace mw {

void maincharacter::describe(ClassBuilder<maincharacter>& c) {
  using M = maincharacter;
  // Both hand-overs switch every one of these; an empty one would stop a hand-over half done.
  for (auto [name, member] : {std::pair{"canvas", &M::canvas}, {"carcamera", &M::carcamera}, {"joystick", &M::joystick},
                              {"charactersit", &M::charactersit}, {"arrowcar", &M::arrowcar}, {"gas", &M::gas},
                              {"brake", &M::brake}, {"handbrake", &M::handbrake}, {"right", &M::right},
                              {"left", &M::left}, {"kkmh", &M::kkmh}, {"rpm", &M::rpm}, {"carcontrol", &M::carcontrol},
                              {"character", &M::character}, {"arrowmen", &M::arrowmen}, {"pizzalady", &M::pizzalady}})
    c.field(name, member, Field::Required);
  c.routine("lvlcomplete2", &M::lvlcomplete2);
}

void maincharacter::onTriggerEnter(Collider& other) { entered(other, *this); }

void maincharacter::enteredBySeat(Collider& other, Behaviour& host) {
  // Until the walker is seated the car's entries are dropped, so the car alone cannot set off a
  // hand-over.
  if (seated_) entered(other, host);
}

void maincharacter::entered(Collider& other, Behaviour& host) {
  const std::string& name = other.gameObject().name;
  if (name == "Cubecollidecar") getIntoCar(other);
  else if (name == "Parkingpizadelivery2") deliver(host);
}

void maincharacter::getIntoCar(Collider& door) {
  // With its box off, the door raises no second entry through it.
  if (auto* box = door.gameObject().getComponent<BoxCollider>()) box->setEnabled(false);
  canvas->setActive(true);
  carcamera->setActive(true);
  joystick->setActive(false);
  charactersit->setActive(true);
  arrowcar->setActive(true);
  setImageEnabled(*this, gas, "gas", true);
  setImageEnabled(*this, brake, "brake", true);
  setImageEnabled(*this, handbrake, "handbrake", true);
  setImageEnabled(*this, right, "right", true);
  setImageEnabled(*this, left, "left", true);
  kkmh->setActive(true);
  rpm->setActive(true);
  carcontrol->setActive(true);
  // From here on enteredBySeat lets entries through, deliver animates the seated figure, and
  // RiderRelay gives its car control on its next update.
  seated_ = true;
  character->setActive(false);
}

// Seated, the figure in the car is the one that idles; the walker is put away.
void maincharacter::deliver(Behaviour& host) {
  joystick->setActive(false);
  arrowmen->setActive(false);
  GameObject& figure = seated_ ? *charactersit : gameObject();
  figure.require<Animation>().crossFade("idle");
  pizzalady->setActive(true);
  // The routine belongs to this object but runs on the host: the walker itself on foot, the relay
  // on the car when seated. The ending therefore does not depend on the walker still being active.
  host.startRoutine(lvlcomplete2(), "lvlcomplete2");
}

Routine maincharacter::lvlcomplete2() {
  co_await wait(kDeliveryDelay);
  world().setTimeScale(0);
  GameDialogs::ofMainCamera(world()).Dia_Success();
}

}  // namespace mw
