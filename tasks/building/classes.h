#pragma once

namespace mw {

/// Registers the structure-building task behaviours (pillars and the crane).
void registerBuildingClasses();

}  // namespace mw
