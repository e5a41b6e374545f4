/*
 * Adds the sand behaviours and the particle-hit handler to the shared registry; describing
 * detectCollision also registers the reset of fillSand's filled flag.
 */
#include "tasks/earthworks/classes.h"

#include "engine/core/class_registry.h"
#include "tasks/earthworks/detectCollision.h"
#include "tasks/earthworks/fillSand.h"
#include "tasks/earthworks/smoothSand.h"
#include "tasks/earthworks/wetSand.h"

namespace mw {

void registerEarthworksClasses() {
  auto& registry = ClassRegistry::instance();
  registry.add<smoothSand>();
  registry.add<wetSand>();
  registry.add<fillSand>();
  registry.add<detectCollision>();
}

}  // namespace mw
