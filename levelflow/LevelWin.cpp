#include "levelflow/LevelWin.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/settings_store.h"
#include "levelflow/SettingsKeys.h"
#include "levelflow/TimeController.h"

namespace mw {

namespace {

// A level won after a higher one still pays once: the paid levels, not "LevelOpen", say
// which rewards are due (the level selection lowers a stored 16 to 15, so "LevelOpen"
// could not tell anyway).
void applyWin(SettingsEdit& values, int level, int seconds, int stars) {
  if (values.getInt(SettingsKeys::LevelOpen) < level) values.setInt(SettingsKeys::LevelOpen, level);
  if (const std::string key = SettingsKeys::stars(level); values.getInt(key) < stars) values.setInt(key, stars);
  if (const std::string key = SettingsKeys::bestTime(level); seconds > 0) {
    const int best = values.getInt(key);
    if (best <= 0 || seconds < best) values.setInt(key, seconds);
  }
  const int reward = TimeController::reward(level);
  if (reward <= 0 || level < 0 || level >= 31) return;
  const int paid = values.getInt(SettingsKeys::rewardsPaid);
  const int bit = 1 << level;
  if (paid & bit) return;
  const long long cash = std::min<long long>(static_cast<long long>(values.getInt(SettingsKeys::myCash)) + reward,
                                             std::numeric_limits<int>::max());
  values.setInt(SettingsKeys::myCash, static_cast<int>(cash));
  values.setInt(SettingsKeys::rewardsPaid, paid | bit);
}

}  // namespace

int starsFor(int seconds, int limit) {
  if (limit <= 0) return 1;
  // Whole seconds against fractions of the limit, so 210 of 350 (60 % exactly) earns two stars.
  if (seconds * 100 < limit * 35) return 3;
  if (seconds * 100 < limit * 60) return 2;
  return 1;
}

std::string clockText(int seconds) {
  seconds = std::max(seconds, 0);
  const int s = seconds % 60;
  return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

std::string starsText(int stars) {
  std::string text;
  for (int n = 1; n <= 3; ++n) text += n <= stars ? "\u2605" : "\u2606";
  return text;
}

WinRecord recordWin(SettingsStore& store, int level, int seconds, int limit) {
  seconds = seconds > 0 ? seconds : 0;
  const int stars = starsFor(seconds, limit);
  const int paidBefore = store.getInt(SettingsKeys::rewardsPaid);
  store.update([level, seconds, stars](SettingsEdit& values) { applyWin(values, level, seconds, stars); });
  WinRecord won;
  won.reward = store.getInt(SettingsKeys::rewardsPaid) != paidBefore ? TimeController::reward(level) : 0;
  won.seconds = seconds;
  won.bestSeconds = store.getInt(SettingsKeys::bestTime(level));
  won.stars = store.getInt(SettingsKeys::stars(level));
  return won;
}

}  // namespace mw
