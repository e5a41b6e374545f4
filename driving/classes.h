#pragma once

namespace mw {

/// Registers the driving behaviours and the driving levels' bots.
void registerDrivingClasses();

}  // namespace mw
