/*
 * Copies the car package's pedal flag into the enabled state of both drums' rollerTryeRotate every
 * frame; that component does the turning.
 */
#include "driving/rotateRollerTyre.h"

#include "driving/rollerTryeRotate.h"
#include "engine/packages/car/pedal_flag.h"

namespace mw {

void rotateRollerTyre::describe(ClassBuilder<rotateRollerTyre>& c) {
  c.field("tyre1", &rotateRollerTyre::tyre1).field("tyre2", &rotateRollerTyre::tyre2);
}

void rotateRollerTyre::update() {
  for (Ref<GameObject>* t : {&tyre1, &tyre2}) t->require<rollerTryeRotate>().setEnabled(car::rotate);
}

}  // namespace mw
