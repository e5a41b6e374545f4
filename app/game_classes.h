#pragma once
// Every class and bot the game's scenes may name, registered in one place.

namespace mw {

/// Registers the engine's and the game's component classes and the level bots (once).
void registerGameClasses();

}  // namespace mw
