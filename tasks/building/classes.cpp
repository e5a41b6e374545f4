/*
 * Adds the pillar hook and the crane slider behaviours to the shared class registry.
 */
#include "tasks/building/classes.h"

#include "engine/core/class_registry.h"
#include "tasks/building/craneAnimations.h"
#include "tasks/building/fixBlocks.h"

namespace mw {

void registerBuildingClasses() {
  auto& r = ClassRegistry::instance();
  r.add<fixBlocks>();
  r.add<craneAnimations>();
}

}  // namespace mw
