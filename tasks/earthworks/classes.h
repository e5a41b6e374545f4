#pragma once

namespace mw {

/// Registers the earthworks task behaviours with the class registry.
void registerEarthworksClasses();

}  // namespace mw
