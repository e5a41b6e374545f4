/*
 * Lists the driving behaviours for the shared ClassRegistry, one add call for each type, with the
 * includes supplying their definitions.
 */
#include "driving/classes.h"

#include "driving/BucketControl.h"
#include "driving/CameraSwitchScript.h"
#include "driving/Drag7.h"
#include "driving/cuberotatecamera.h"
#include "driving/rollerTryeRotate.h"
#include "driving/rotateLoadersTyres.h"
#include "driving/rotateRollerTyre.h"
#include "driving/rotationexcavator.h"
#include "driving/s.h"
#include "driving/shift.h"
#include "driving/tyrerotate.h"
#include "driving/tyrerotate1.h"
#include "driving/CarController.h"
#include "driving/Rotation.h"
#include "driving/SteerModeSign.h"
#include "driving/StuckHint.h"
#include "driving/VehicleController.h"
#include "driving/excavatormovement.h"
#include "engine/core/class_registry.h"

namespace mw {

// A new driving behaviour needs two edits here: its header among the includes and its own add
// line. The type names must match their classes letter for letter, unusual spellings and lower
// case included, since they are C++ identifiers and not strings.
void registerDrivingClasses() {
  auto& r = ClassRegistry::instance();
  r.add<CarController>();
  r.add<Rotation>();
  r.add<StuckHint>();
  r.add<SteerModeSign>();
  r.add<excavatormovement>();
  r.add<VehicleController>();
  r.add<BucketControl>();
  r.add<CameraSwitchScript>();
  r.add<Drag7>();
  r.add<cuberotatecamera>();
  r.add<rollerTryeRotate>();
  r.add<rotateLoadersTyres>();
  r.add<rotateRollerTyre>();
  r.add<rotationexcavator>();
  r.add<s>();
  r.add<shift>();
  r.add<tyrerotate>();
  r.add<tyrerotate1>();
}

}  // namespace mw
