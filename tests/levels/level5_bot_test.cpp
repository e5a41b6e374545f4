/*
 * Lets a bot play level 5 to a win and checks what it leaves behind. The game classes are
 * registered and the class-wide state reset before the scene loads, and LevelOpen is seeded with 4
 * so that the win has a value to raise. Frames are stepped until the bot reports finished or 350 s
 * have passed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "app/game_classes.h"
#include "bots/Level5Bot.h"
#include "engine/core/settings_store.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"
#include "levelflow/TimeController.h"

namespace mw {
namespace {

TEST(Level5Bot, WetsEveryPatchAndWinsWellInsideTheLimit) {
  registerGameClasses();
  resetLevelState();
  Runtime rt;
  ASSERT_TRUE(rt.loadScene(5)) << rt.lastError();
  rt.world().settings().setInt("LevelOpen", 4);
  auto bot = makeLevelBot("level5");
  ASSERT_NE(bot, nullptr);
  auto* bot5 = dynamic_cast<Level5Bot*>(bot.get());
  rt.setBot(std::move(bot));

  const bool verbose = std::getenv("MW_BOT_TRACE") != nullptr;
  int frame = 0;
  for (; frame < 350 * 60 && !bot5->finished(); ++frame) {
    rt.step();
    if (verbose && frame % 60 == 0) {
      GameObject* t = rt.find("Tanker");
      vec3 p = t->transform().position();
      std::cout << "t=" << frame / 60 << " pos=" << p.x << "," << p.z
                << " v=" << glm::length(t->getComponent<Rigidbody>()->velocity())
                << " pct=" << TimeController::Percentage << "\n";
    }
  }
  ASSERT_TRUE(bot5->finished()) << "progress " << TimeController::Percentage << " after " << frame << " frames";
  EXPECT_EQ(TimeController::Percentage, 100);
  // Unlike the mounds of level 4, a wetted patch stays in the scene; its disabled collider is what
  // marks it as done.
  for (int n = 1; n <= 50; ++n)
    EXPECT_FALSE(rt.find("Patches/patch" + std::to_string(n))->getComponent<MeshCollider>()->enabled()) << n;
  EXPECT_EQ(rt.world().settings().getInt("LevelOpen"), 5);
  // 210 s is 60 percent of the 350 s limit.
  EXPECT_LT(bot5->secondsToWin(), 210.0) << "a person needs well under the 350 s limit";
  std::cout << "level 5 won by the bot in " << bot5->secondsToWin() << " s of game time\n";
}

}  // namespace
}  // namespace mw
