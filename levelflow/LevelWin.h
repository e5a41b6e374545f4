#pragma once
// What a won level stores: "LevelOpen" raised to it, never lowered, and its reward added to
// the cash the first time it is won (the paid levels are kept in "rewardsPaid").
namespace mw {

class SettingsStore;

/// Records the win of `level`. It is worked out again under the save lock on what is on disk
/// then, so a win that another copy of the game saves at the same moment is kept too.
/// Returns the reward paid (0: none, or paid before).
int recordWin(SettingsStore& store, int level);

}  // namespace mw
