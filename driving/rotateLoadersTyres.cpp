/*
 * Copies the car package's pedal flag into the enabled state of the tyrerotate on each of four
 * tyre objects every frame; that component does the actual turning.
 */
#include "driving/rotateLoadersTyres.h"

#include "driving/tyrerotate.h"
#include "engine/packages/car/pedal_flag.h"

namespace mw {

void rotateLoadersTyres::describe(ClassBuilder<rotateLoadersTyres>& c) {
  c.field("tyre1", &rotateLoadersTyres::tyre1)
      .field("tyre2", &rotateLoadersTyres::tyre2)
      .field("tyre3", &rotateLoadersTyres::tyre3)
      .field("tyre4", &rotateLoadersTyres::tyre4);
}

void rotateLoadersTyres::update() {
  for (Ref<GameObject>* t : {&tyre1, &tyre2, &tyre3, &tyre4}) t->require<tyrerotate>().setEnabled(car::rotate);
}

}  // namespace mw
