/*
 * Updates the shared rotate flag from a button's state and speed2, leaving it unchanged when
 * neither condition holds.
 */
#include "engine/packages/car/pedal_flag.h"

#include "engine/core/log.h"

namespace mw::car {

void pedalButtonFrame(bool pressed) {
  if (pressed && speed2 >= -1) {
    log("Entered....");
    rotate = true;
  } else if (!pressed && speed2 <= 1) {
    log("Out....");
    rotate = false;
  }
}

}  // namespace mw::car
