#pragma once

namespace mw {

/// Registers the car package's follow camera and camera settings.
void registerCarPackageClasses();

}  // namespace mw
