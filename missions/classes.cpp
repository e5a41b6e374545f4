/*
 * Adds the mission behaviours to the one shared class registry. Including a header here registers
 * nothing by itself.
 */
#include "missions/classes.h"

#include "engine/core/class_registry.h"
#include "missions/CarLoading.h"
#include "missions/CharterScript.h"
#include "missions/Level2.h"
#include "missions/RiderRelay.h"
#include "missions/StageProgress.h"
#include "missions/maincharacter.h"
#include "missions/pizzaboy1.h"
#include "missions/heicalcollision.h"
#include "missions/robotLoading.h"
#include "missions/stopCar.h"
#include "missions/taxiPicker.h"

namespace mw {

// A new mission behaviour needs both its include above and an add line here; without the add line
// this function leaves it unregistered.
void registerMissionsClasses() {
  auto& r = ClassRegistry::instance();
  r.add<robotLoading>();
  r.add<Level2>();
  r.add<StageProgress>();
  r.add<maincharacter>();
  r.add<RiderRelay>();
  r.add<pizzaboy1>();
  r.add<CarLoading>();
  r.add<CharterScript>();
  r.add<heicalcollision>();
  r.add<stopCar>();
  r.add<taxiPicker>();
}

}  // namespace mw
