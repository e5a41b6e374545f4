#include "missions/classes.h"

#include "engine/core/class_registry.h"
#include "missions/CarLoading.h"
#include "missions/CharterScript.h"
#include "missions/Level2.h"
#include "missions/StageProgress.h"
#include "missions/heicalcollision.h"
#include "missions/robotLoading.h"
#include "missions/stopCar.h"
#include "missions/taxiPicker.h"

namespace mw {

void registerMissionsClasses() {
  auto& r = ClassRegistry::instance();
  r.add<robotLoading>();
  r.add<Level2>();
  r.add<StageProgress>();
  r.add<CarLoading>();
  r.add<CharterScript>();
  r.add<heicalcollision>();
  r.add<stopCar>();
  r.add<taxiPicker>();
}

}  // namespace mw
