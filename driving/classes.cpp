#include "driving/classes.h"

#include "driving/CarController.h"
#include "driving/Level4Bot.h"
#include "driving/Rotation.h"
#include "engine/core/class_registry.h"
#include "engine/packages/car/vehicle_follow_camera.h"
#include "levelflow/GameDialogs.h"

namespace mw {

void registerDrivingClasses() {
  auto& r = ClassRegistry::instance();
  r.add<CarController>();
  r.add<Rotation>();
  // The engine may not see game headers, so the follow camera is told where the flag lives.
  VehicleFollowCamera::restartFlag = &GameDialogs::restartcar;
  registerDrivingBots();
}

}  // namespace mw
