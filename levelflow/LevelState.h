#pragma once
// The level state: every class-wide (static) field of the game's classes. Each class
// declares its own with `c.classState(&T::field, firstUseValue)` in its `describe`.

namespace mw {

/// Restores every class-wide field of the registered classes to its value at first use
/// (tests and a fresh start; scene loads keep the level state).
void resetLevelState();

}  // namespace mw
