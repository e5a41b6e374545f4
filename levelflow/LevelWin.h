#pragma once
// What a won level stores: "LevelOpen" raised to it, never lowered; its reward added to the
// cash the first time it is won (the paid levels are kept in "rewardsPaid"); the fewest
// seconds a win of it took and the most stars a win earned.
#include <string>

namespace mw {

class SettingsStore;

/// What a win earned, and what is kept for its level after it.
struct WinRecord {
  int reward = 0;       // dollars paid by this win (0: none, or paid before)
  int seconds = 0;      // what this win took (0: not timed)
  int bestSeconds = 0;  // the level's best time now (0: none kept)
  int stars = 0;        // the level's most stars now
};

/// Stars of a win: one for the win, two under 60 % of the limit, three under 35 %.
/// A win without a clock (no limit) earns one.
int starsFor(int seconds, int limit);

/// A time as the result panel and the level selection show it: "1:05".
std::string clockText(int seconds);
/// Up to three stars, earned ones filled: "★★☆" for 2.
std::string starsText(int stars);

/// Records the win of `level` that took `seconds` of a `limit` (0, 0: not timed). It is
/// worked out again under the save lock on what is on disk then, so a win that another copy
/// of the game saves at the same moment is kept too.
WinRecord recordWin(SettingsStore& store, int level, int seconds = 0, int limit = 0);

}  // namespace mw
