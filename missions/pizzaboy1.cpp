/*
 * Runs a single timed sequence that swaps the box for the pizza, plays the helper's animation and
 * then removes its own object.
 */
#include "missions/pizzaboy1.h"

#include "engine/core/world.h"
#include "engine/fx/particle_system.h"

namespace mw {

void pizzaboy1::describe(ClassBuilder<pizzaboy1>& c) {
  c.field("pizzaboyBox", &pizzaboy1::pizzaboyBox, Field::Required)
      .field("pizza", &pizzaboy1::pizza, Field::Required)
      .field("animationBaba", &pizzaboy1::animationBaba, Field::Required)
      .routine("pizzaboy", &pizzaboy1::pizzaboy);
}

Routine pizzaboy1::pizzaboy() {
  co_await wait(kStepSeconds);
  pizzaboyBox->setActive(false);
  pizza->setActive(true);
  animationBaba.require<Animation>().play("idlebaba");
  co_await wait(kStepSeconds);
  // Two waits of 10.7 s put this about 21.4 s after the start. It comes last because the routine's
  // own object goes with it.
  world().destroy(&gameObject());
}

}  // namespace mw
