#include "engine/packages/classes.h"

#include "engine/packages/car/classes.h"
#include "engine/packages/radar/RadarSystem.h"

namespace mw {

// Each package adds its registration here.
void registerPackageClasses() {
  registerRadarClasses();
  registerCarPackageClasses();
}

}  // namespace mw
