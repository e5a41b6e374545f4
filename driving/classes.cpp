/*
 * Adds the driving behaviours to the shared class registry; a new behaviour in this folder needs
 * its own add line here as well as its header.
 */
#include "driving/classes.h"

#include "driving/BucketControl.h"
#include "driving/CarController.h"
#include "driving/Rotation.h"
#include "driving/StuckHint.h"
#include "driving/VehicleController.h"
#include "driving/excavatormovement.h"
#include "engine/core/class_registry.h"

namespace mw {

void registerDrivingClasses() {
  auto& r = ClassRegistry::instance();
  r.add<CarController>();
  r.add<Rotation>();
  r.add<StuckHint>();
  r.add<excavatormovement>();
  r.add<VehicleController>();
  r.add<BucketControl>();
}

}  // namespace mw
