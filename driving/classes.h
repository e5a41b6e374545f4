#pragma once

namespace mw {

/// Registers the driving behaviours and bots, and hands the level's restart flag to the follow camera.
void registerDrivingClasses();

}  // namespace mw
