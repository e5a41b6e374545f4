/*
 * Works out the lifter's step anew on each late update from the vehicle's kinematic state and a
 * shared pick-up flag.
 */
#include "tasks/building/LifterSigns.h"

#include "engine/physics/physics.h"
#include "tasks/building/fixRods.h"
#include "tasks/building/lifter.h"

namespace mw {

void LifterSigns::describe(ClassBuilder<LifterSigns>& c) {
  c.field("vehicle", &LifterSigns::vehicle, Field::Required)
      .field("empty", &LifterSigns::empty, Field::Required)
      .field("carrying", &LifterSigns::carrying, Field::Required)
      .field("waiting", &LifterSigns::waiting, Field::Required)
      .field("rods", &LifterSigns::rods);
}

void LifterSigns::lateUpdate() {
  const bool held = vehicle.require<Rigidbody>().isKinematic();
  const bool loaded = rods ? fixRods::isPicked : lifter::isPicked;
  auto show = [](const Ref<GameObject>& sign, bool on) {
    // A sign is switched just when its state differs, so an unchanged step triggers no activation.
    if (sign->activeSelf() != on) sign->setActive(on);
  };
  // Being held wins over being loaded: held with a bundle shows just waiting. The three conditions
  // exclude each other and cover every case.
  show(waiting, held);
  show(carrying, loaded && !held);
  show(empty, !loaded && !held);
}

}  // namespace mw
