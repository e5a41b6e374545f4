/*
 * Lets the level 6 bot play the whole level, from behind the mission panel to the win, and checks
 * the result. Each pass of the loop steps the runtime one frame, then compares the guide arrow's
 * target with what the bucket holds at that moment. The counts gathered there are judged after the
 * loop, with the slab's height, the stored progress and the winning time. The test gives no input
 * of its own, so the bot has to press START too.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "app/game_classes.h"
#include "bots/Level6Bot.h"
#include "engine/core/settings_store.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "levelflow/GuideArrow.h"
#include "levelflow/LevelState.h"
#include "levelflow/TimeController.h"

namespace mw {
namespace {

TEST(Level6Bot, PoursTwoLoadsAndWinsWellInsideTheLimit) {
  registerGameClasses();
  resetLevelState();
  Runtime rt;
  ASSERT_TRUE(rt.loadScene(6)) << rt.lastError();
  // 5 is what a player reaching level 6 has stored; the win must raise it to 6.
  rt.world().settings().setInt("LevelOpen", 5);
  auto bot = makeLevelBot("level6");
  ASSERT_NE(bot, nullptr);
  // Taken before the move: the runtime then owns the bot, and this pointer is how the test goes on
  // reading it.
  auto* bot6 = dynamic_cast<Level6Bot*>(bot.get());
  rt.setBot(std::move(bot));

  // The guide arrow sends the driver to the heap while the bucket is empty and to the
  // formwork while it is full.
  auto* guide = rt.find("GuideArrow")->getComponent<GuideArrow>();
  GameObject* load = rt.find("Loader/Arm/Wrist/Bucket/ConcreteLoad");
  int framesToHeap = 0, framesToBed = 0, framesElsewhere = 0;

  const bool verbose = std::getenv("MW_BOT_TRACE") != nullptr;
  int frame = 0;
  // 300 s at 60 frames a second gives at most 18000 frames, so a stuck bot ends the loop and fails
  // below.
  for (; frame < 300 * 60 && !bot6->finished(); ++frame) {
    rt.step();
    // Frames before START, when the loader is still hidden, and after the last pour have no target
    // to judge.
    if (rt.find("Loader")->activeInHierarchy() && TimeController::Percentage < 100) {
      const GameObject* target = guide->target();
      const bool loaded = load->transform().localScale().x > 0;
      // A missing target counts as elsewhere too, so the zero expected below also means the arrow
      // had a target in each counted frame.
      if (!target || target->name != (loaded ? "Bed" : "ConHeap")) ++framesElsewhere;
      else ++(loaded ? framesToBed : framesToHeap);
    }
    if (verbose && frame % 60 == 0) {
      GameObject* t = rt.find("Loader");
      vec3 p = t->transform().position();
      std::cout << "t=" << frame / 60 << " pos=" << p.x << "," << p.z
                << " v=" << glm::length(t->getComponent<Rigidbody>()->velocity())
                << " pct=" << TimeController::Percentage << " load=" << rt.find("Loader/Arm/Wrist/Bucket/ConcreteLoad")->transform().localScale().x << "\n";
    }
  }
  ASSERT_TRUE(bot6->finished()) << "progress " << TimeController::Percentage << " after " << frame << " frames";
  EXPECT_EQ(TimeController::Percentage, 100);
  EXPECT_EQ(bot6->loadsPoured(), 2);
  EXPECT_GT(framesToHeap, 0);
  EXPECT_GT(framesToBed, 0);
  EXPECT_EQ(framesElsewhere, 0);
  EXPECT_NEAR(rt.find("MixerArea/ConcreteSlab")->transform().localScale().y, 0.01866709f, 1e-4f) << "grown in two steps";
  EXPECT_EQ(rt.world().settings().getInt("LevelOpen"), 6);
  EXPECT_LT(bot6->secondsToWin(), 180.0) << "a person needs well under the 300 s limit";
  std::cout << "level 6 won by the bot in " << bot6->secondsToWin() << " s of game time\n";
}

}  // namespace
}  // namespace mw
