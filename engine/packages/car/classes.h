#pragma once

namespace mw {

/// Registers the car package's vehicle controller, follow camera and camera settings.
void registerCarPackageClasses();

}  // namespace mw
