#pragma once
// The level state: the class-wide fields of TimeController and GameDialogs.

namespace mw {

/// Restores every level-state field to its value at first use (tests start from here).
void resetLevelState();

}  // namespace mw
