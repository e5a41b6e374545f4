#pragma once
// Registers the platform-package stand-ins (radar, car, ads) with the class registry.

namespace mw {

void registerPackageClasses();

}  // namespace mw
