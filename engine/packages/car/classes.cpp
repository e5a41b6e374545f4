/*
 * Adds the follow camera and its settings to the shared class registry, then calls the vehicle
 * controller's own registration function.
 */
#include "engine/packages/car/classes.h"

#include "engine/core/class_registry.h"
#include "engine/packages/car/car_physics_controller.h"
#include "engine/packages/car/vehicle_follow_camera.h"

namespace mw {

void registerCarPackageClasses() {
  auto& r = ClassRegistry::instance();
  r.add<VehicleFollowCamera>();
  r.add<VehicleCameraSettings>();
  registerCarPhysicsController();
}

}  // namespace mw
