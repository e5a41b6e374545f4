/*
 * Lets a bot play level 4 from load to win on the Runtime that the LevelTest fixture supplies. The
 * test only steps frames and waits for the bot to report finished or for 350 s of frames to pass.
 * It then checks that the mounds are gone from the world, that LevelOpen has moved on from its
 * seeded value and that the cash was paid.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "bots/Level4Bot.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/runtime/runtime.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/TimeController.h"
#include "tests/support/level_test.h"

namespace mw {
namespace {

using Level4BotRun = test::LevelTest;

TEST_F(Level4BotRun, LevelsAllMoundsAndWinsWellInsideTheLimit) {
  Runtime& rt = this->rt();
  ASSERT_TRUE(rt.loadScene(4)) << rt.lastError();
  // Seeded with the value one below this level, so that the 4 read at the end can only come from
  // the win.
  rt.world().settings().setInt("LevelOpen", 3);
  auto bot = makeLevelBot("level4");
  ASSERT_NE(bot, nullptr);
  auto* bot4 = dynamic_cast<Level4Bot*>(bot.get());
  rt.setBot(std::move(bot));

  const bool verbose = std::getenv("MW_BOT_TRACE") != nullptr;
  const int limitFrames = 350 * 60;
  int frame = 0;
  for (; frame < limitFrames && !bot4->finished(); ++frame) {
    rt.step();
    if (verbose && frame % 60 == 0) {
      GameObject* r = rt.find("Roller");
      vec3 p = r->transform().position();
      vec3 f = r->transform().forward();
      std::cout << "t=" << frame / 60 << " pos=" << p.x << "," << p.y << "," << p.z << " fwd=" << f.x << "," << f.z
                << " v=" << glm::length(r->getComponent<Rigidbody>()->velocity())
                << " pct=" << TimeController::Percentage << "\n";
    }
  }
  ASSERT_TRUE(bot4->finished()) << "progress " << TimeController::Percentage << " after " << frame << " frames";
  EXPECT_EQ(TimeController::Percentage, 100);
  // A levelled mound is expected to be gone altogether, so the lookup by name must return null for
  // mud1 to mud28.
  for (int n = 1; n <= 28; ++n) EXPECT_EQ(rt.world().find("mud" + std::to_string(n)), nullptr) << n;
  EXPECT_EQ(rt.world().settings().getInt("LevelOpen"), 4);
  EXPECT_EQ(rt.world().settings().getInt("myCash"), 500) << "the first win pays the level's reward";
  EXPECT_LT(bot4->secondsToWin(), 250.0) << "a person needs well under the 350 s limit";
  std::cout << "level 4 won by the bot in " << bot4->secondsToWin() << " s of game time\n";
}

}  // namespace
}  // namespace mw
