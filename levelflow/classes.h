#pragma once

namespace mw {

/// Registers the level-flow behaviours with the class registry.
void registerLevelflowClasses();

}  // namespace mw
