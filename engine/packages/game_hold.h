#pragma once
// The game's hold on the packages' controls. While it holds (its level paused or over), the
// vehicle controller and the walker take no input and the HUD radar and the on-screen wheel
// are not drawn over its dialogs. The engine knows no level state: the game sets the hook.
namespace mw {

/// Set by the game; none: never held.
inline bool (*gameHoldsControls)() = nullptr;

inline bool controlsHeldByGame() { return gameHoldsControls && gameHoldsControls(); }

}  // namespace mw
