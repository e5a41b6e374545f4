#pragma once

namespace mw {

/// Registers the transport mission behaviours (the walking crew and the truck's goal).
void registerMissionsClasses();

}  // namespace mw
