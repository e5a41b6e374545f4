#include "levelflow/LevelWin.h"

#include <algorithm>
#include <limits>

#include "engine/core/settings_store.h"
#include "levelflow/SettingsKeys.h"
#include "levelflow/TimeController.h"

namespace mw {

namespace {

// A level won after a higher one still pays once: the paid levels, not "LevelOpen", say
// which rewards are due (the level selection lowers a stored 16 to 15, so "LevelOpen"
// could not tell anyway).
void applyWin(SettingsEdit& values, int level) {
  if (values.getInt(SettingsKeys::LevelOpen) < level) values.setInt(SettingsKeys::LevelOpen, level);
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

int recordWin(SettingsStore& store, int level) {
  const int paidBefore = store.getInt(SettingsKeys::rewardsPaid);
  store.update([level](SettingsEdit& values) { applyWin(values, level); });
  return store.getInt(SettingsKeys::rewardsPaid) != paidBefore ? TimeController::reward(level) : 0;
}

}  // namespace mw
