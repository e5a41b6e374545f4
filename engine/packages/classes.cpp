#include "engine/packages/classes.h"

#include "engine/core/class_registry.h"
#include "engine/packages/ads/local_ads.h"
#include "engine/packages/car/classes.h"
#include "engine/packages/radar/RadarSystem.h"

namespace mw {

// Each package adds its registration here.
void registerPackageClasses() {
  registerRadarClasses();
  registerCarPackageClasses();
  ClassRegistry::instance().add<ads::AdPanel>();
}

}  // namespace mw
