#include "missions/classes.h"

#include "engine/core/class_registry.h"
#include "missions/Level2.h"
#include "missions/StageProgress.h"
#include "missions/robotLoading.h"

namespace mw {

void registerMissionsClasses() {
  auto& r = ClassRegistry::instance();
  r.add<robotLoading>();
  r.add<Level2>();
  r.add<StageProgress>();
}

}  // namespace mw
