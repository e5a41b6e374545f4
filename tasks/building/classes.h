#pragma once

namespace mw {

/// Registers the structure-building task behaviours (rods, slabs, the lifter, pillars and the crane).
void registerBuildingClasses();

}  // namespace mw
