/*
 * Plays level 3 in two ways: a bot drives it to a win, and an idle run presses only the start
 * button and lets the time run out. Both tests register the game classes and reset the class-wide
 * level state before loading scene 3 into their own Runtime. The bot run steps frame by frame
 * until the bot reports finished, then checks the progress, the stored LevelOpen value and the
 * time taken.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "app/game_classes.h"
#include "bots/Level3Bot.h"
#include "engine/core/settings_store.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"
#include "levelflow/TimeController.h"

namespace mw {
namespace {

TEST(Level3Bot, LoadsDrivesAndUnloadsToTheWinWellInsideTheLimit) {
  registerGameClasses();
  resetLevelState();
  Runtime rt;
  ASSERT_TRUE(rt.loadScene(3)) << rt.lastError();
  auto bot = makeLevelBot("level3");
  ASSERT_NE(bot, nullptr);
  // Taken before the move, because bot is empty afterwards; the loop and the checks still read the
  // bot through this pointer.
  auto* bot3 = dynamic_cast<Level3Bot*>(bot.get());
  rt.setBot(std::move(bot));

  const bool verbose = std::getenv("MW_BOT_TRACE") != nullptr;
  int frame = 0;
  for (; frame < 300 * 60 && !bot3->finished(); ++frame) {
    rt.step();
    if (verbose && frame % 60 == 0) {
      GameObject* d = rt.find("Dumper");
      vec3 p = d->transform().position();
      std::cout << "t=" << frame / 60 << " dumper=" << d->activeSelf() << " pos=" << p.x << "," << p.y << "," << p.z
                << " pct=" << TimeController::Percentage << " tipped=" << TimeController::isDroping << "\n";
    }
  }
  ASSERT_TRUE(bot3->finished()) << "progress " << TimeController::Percentage << " after " << frame << " frames";
  EXPECT_GE(TimeController::Percentage, 100);
  EXPECT_EQ(rt.world().settings().getInt("LevelOpen"), 3) << "level 4 opens";
  EXPECT_LT(bot3->secondsToWin(), 0.6 * 300) << "a person needs well under the 300 s limit";
  std::cout << "level 3 won by the bot in " << bot3->secondsToWin() << " s of game time\n";
}

// Left alone, the level is not won: the clock runs out and nothing is stored.
TEST(Level3Scene, WithNoInputTheClockRunsOutAndNothingIsStored) {
  registerGameClasses();
  resetLevelState();
  Runtime rt;
  ASSERT_TRUE(rt.loadScene(3)) << rt.lastError();
  rt.press("Mission/MD/LSB");
  // 301 * 60 = 18060 frames at 60 a second, one second past the 300 s limit.
  rt.stepFrames(301 * 60);
  EXPECT_TRUE(rt.find("Main Camera/Dialogs/TimesUp")->activeSelf());
  EXPECT_FALSE(rt.find("Main Camera/Dialogs/Success")->activeSelf());
  EXPECT_EQ(rt.world().settings().getInt("LevelOpen"), 0);
}

}  // namespace
}  // namespace mw
