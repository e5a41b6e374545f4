#include "tasks/earthworks/classes.h"

#include "engine/core/class_registry.h"
#include "tasks/earthworks/detectCollision.h"
#include "tasks/earthworks/smoothSand.h"

namespace mw {

void registerEarthworksClasses() {
  auto& registry = ClassRegistry::instance();
  registry.add<smoothSand>();
  registry.add<detectCollision>();
}

}  // namespace mw
