/*
 * Lets a bot play level 7 with the crane until it reports finished or 500 s of frames have passed.
 * LevelOpen is seeded with 6 so that the stored 7 shows the win. The class-wide level state is
 * reset before the scene loads and again at the end, since it outlives the Runtime.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "app/game_classes.h"
#include "bots/Level7Bot.h"
#include "engine/core/settings_store.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"
#include "levelflow/TimeController.h"

namespace mw {
namespace {

TEST(Level7Bot, HooksAPillarSetsTheRowAndWinsWellInsideTheLimit) {
  registerGameClasses();
  resetLevelState();
  Runtime rt;
  ASSERT_TRUE(rt.loadScene(7)) << rt.lastError();
  rt.world().settings().setInt("LevelOpen", 6);
  auto bot = makeLevelBot("level7");
  ASSERT_NE(bot, nullptr);
  auto* bot7 = dynamic_cast<Level7Bot*>(bot.get());
  rt.setBot(std::move(bot));

  const bool verbose = std::getenv("MW_BOT_TRACE") != nullptr;
  const int limitFrames = 500 * 60;
  int frame = 0;
  for (; frame < limitFrames && !bot7->finished(); ++frame) {
    rt.step();
    // Traced twice a second, so the time is divided by 60.0 to keep the half seconds.
    if (verbose && frame % 30 == 0) {
      vec3 p = rt.find("Crane")->transform().position();
      vec3 h = rt.find("Crane/BoomMount/Arm/Hook")->transform().position();
      std::cout << "t=" << frame / 60.0 << " crane=" << p.x << "," << p.y << "," << p.z << " hook=" << h.x << ","
                << h.y << "," << h.z << " pct=" << TimeController::Percentage << "\n";
    }
  }
  ASSERT_TRUE(bot7->finished()) << "progress " << TimeController::Percentage << " after " << frame << " frames";
  EXPECT_EQ(TimeController::Percentage, 100);
  EXPECT_EQ(rt.world().settings().getInt("LevelOpen"), 7);
  // 300 s is 60 percent of the 500 s limit.
  EXPECT_LT(bot7->secondsToWin(), 300.0) << "a person needs well under the 500 s limit";
  std::cout << "level 7 won by the bot in " << bot7->secondsToWin() << " s of game time\n";
  resetLevelState();
}

}  // namespace
}  // namespace mw
