#pragma once

namespace mw {

/// Registers the driving behaviours.
void registerDrivingClasses();

}  // namespace mw
