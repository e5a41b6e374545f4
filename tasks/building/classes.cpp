/*
 * Adds the building behaviours to the shared ClassRegistry in one call. Each add needs the full
 * class, so a new behaviour takes both an include above and a line below.
 */
#include "tasks/building/classes.h"

#include "engine/core/class_registry.h"
#include "tasks/building/craneAnimations.h"
#include "tasks/building/detectCraftMachine.h"
#include "tasks/building/detectGreenLight.h"
#include "tasks/building/dropSlaps.h"
#include "tasks/building/fixBlocks.h"
#include "tasks/building/fixRods.h"
#include "tasks/building/fixSlaps.h"
#include "tasks/building/LifterSigns.h"
#include "tasks/building/Playercontroller.h"
#include "tasks/building/TargetPod.h"
#include "tasks/building/lifter.h"

namespace mw {

void registerBuildingClasses() {
  // Held by reference, so the additions land in the shared registry.
  auto& r = ClassRegistry::instance();
  r.add<fixBlocks>();
  r.add<craneAnimations>();
  r.add<fixRods>();
  r.add<lifter>();
  r.add<detectGreenLight>();
  r.add<detectCraftMachine>();
  r.add<fixSlaps>();
  r.add<dropSlaps>();
  r.add<LifterSigns>();
  r.add<Playercontroller>();
  r.add<TargetPod>();
}

}  // namespace mw
