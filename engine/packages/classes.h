#pragma once
// Registers the platform-package stand-ins (radar, car, walker, ads) with the class registry.

namespace mw {

void registerPackageClasses();

}  // namespace mw
