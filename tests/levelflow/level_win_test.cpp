// What a win is worth: its stars against the limit, and how the result panel and the level
// selection write times and stars.
#include <gtest/gtest.h>

#include "levelflow/GameDialogs.h"
#include "levelflow/LevelWin.h"

namespace mw {
namespace {

TEST(LevelWin, StarsFollowTheShareOfTheLimit) {
  struct Case {
    int seconds, limit, stars;
  };
  const Case cases[] = {
      {1, 350, 3},   {122, 350, 3}, {123, 350, 2},  // 35 % of 350 is 122.5
      {209, 350, 2}, {210, 350, 1},                 // 60 % exactly is no longer under it
      {350, 350, 1}, {400, 350, 1},                 // a win is always worth one
      {0, 0, 1},     {90, 0, 1},                    // no clock: one for the win
  };
  for (const Case& c : cases) EXPECT_EQ(starsFor(c.seconds, c.limit), c.stars) << c.seconds << " of " << c.limit;
}

TEST(LevelWin, TimesAndStarsAsTheScreensWriteThem) {
  EXPECT_EQ(clockText(0), "0:00");
  EXPECT_EQ(clockText(65), "1:05");
  EXPECT_EQ(clockText(600), "10:00");
  EXPECT_EQ(starsText(0), "\u2606\u2606\u2606");
  EXPECT_EQ(starsText(2), "\u2605\u2605\u2606");

  WinRecord first{.reward = 500, .seconds = 125, .bestSeconds = 125, .stars = 2};
  EXPECT_EQ(GameDialogs::earnedText(first), "Time 2:05   Best 2:05\n\u2605\u2605\u2606\n+500 $");
  WinRecord replay{.reward = 0, .seconds = 200, .bestSeconds = 125, .stars = 2};
  EXPECT_EQ(GameDialogs::earnedText(replay), "Time 3:20   Best 2:05\n\u2605\u2605\u2606\nReward already paid");
  WinRecord untimed{.reward = 0, .seconds = 0, .bestSeconds = 0, .stars = 1};
  EXPECT_EQ(GameDialogs::earnedText(untimed), "\u2605\u2606\u2606\nReward already paid");
}

}  // namespace
}  // namespace mw
