/*
 * Fills the shared class registry with the packages' classes, through a package's own function for
 * radar and car, and directly for the ad panel, walker and joystick.
 */
#include "engine/packages/classes.h"

#include "engine/core/class_registry.h"
#include "engine/packages/ads/local_ads.h"
#include "engine/packages/car/classes.h"
#include "engine/packages/radar/RadarSystem.h"
#include "engine/packages/walker/OnScreenJoystick.h"
#include "engine/packages/walker/Walker.h"

namespace mw {

// Each package adds its registration here.
void registerPackageClasses() {
  registerRadarClasses();
  registerCarPackageClasses();
  ClassRegistry::instance().add<ads::AdPanel>();
  ClassRegistry::instance().add<Walker>();
  ClassRegistry::instance().add<OnScreenJoystick>();
}

}  // namespace mw
