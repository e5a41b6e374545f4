// The level 15 scene: ten stones that count at the skip's cube, the stone goal that ends the
// level, and the yard's small movers.
#include <gtest/gtest.h>

#include <string>

#include "app/game_classes.h"
#include "engine/core/settings_store.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"
#include "levelflow/TimeController.h"
#include "tasks/earthworks/stoneRemover.h"

namespace mw {
namespace {

// Plays level 15's stone goal by placing stones in the skip directly instead of pushing them
// there. The constructor leaves the level ten frames after START, and tipIn() puts a numbered
// stone at its own spot in the skip. The count and the percentage are static in TimeController and
// outlive a Runtime, so the constructor's resetLevelState() is what lets each test count from
// zero.
struct Level15 {
  Level15() {
    registerGameClasses();
    resetLevelState();
    rt.world().settings().setInt("LevelOpen", 14);
    EXPECT_TRUE(rt.loadScene(15)) << rt.lastError();
    rt.step();
    rt.press("Mission/MD/LSB");
    rt.stepFrames(10);
  }
  GameObject& stone(int n) { return *rt.find("Stones/stone" + std::to_string(n)); }
  /// Drops a stone just inside the skip.
  void tipIn(int n) {
    // Five spots to a row, by integer division: stone 1 lands at x -2, z 29.5, stone 9 at x 4, z
    // 31, and stone 10 at x -4, z 32.5, so no two share a place.
    stone(n).transform().setPosition({-4.0f + float(n % 5) * 2, 0.5f, 29.5f + float(n / 5) * 1.5f});
    // Moving the transform does not stop the body, so speed from an earlier push or fall is
    // cleared here.
    stone(n).require<Rigidbody>().setVelocity(vec3(0));
  }
  Runtime rt;
};

TEST(Level15Scene, TenStonesInTheSkipEndTheLevelWithTheSuccessDialog) {
  Level15 l;
  ASSERT_NE(l.rt.find("Skip/desCube"), nullptr);
  EXPECT_TRUE(l.rt.find("Skip/desCube")->getComponent<BoxCollider>()->isTrigger);
  for (int n = 1; n <= 9; ++n) l.tipIn(n);
  l.rt.stepFrames(20);
  EXPECT_EQ(TimeController::stoneCounter, 9);
  EXPECT_EQ(TimeController::Percentage, 90);
  EXPECT_EQ(l.rt.find("controllers/Count")->getComponent<TextMesh>()->text, "9 / 10 stones");
  EXPECT_FALSE(l.rt.find("Dozer")->getComponent<Rigidbody>()->isKinematic());

  l.tipIn(10);
  // Either sign ends the wait: if the clock sees the tenth stone in the same step, the count is
  // already back at 0 and only the 100% shows it.
  int frames = 0;
  while (TimeController::stoneCounter < 10 && TimeController::Percentage < 100 && frames++ < 60) l.rt.step();
  l.rt.step();  // the clock's frame that sees ten
  EXPECT_EQ(TimeController::Percentage, 100);
  EXPECT_EQ(TimeController::stoneCounter, 0) << "the goal resets the count, so it ends the level once";
  EXPECT_TRUE(l.rt.find("Dozer")->getComponent<Rigidbody>()->isKinematic());
  GameObject& success = *l.rt.find("Main Camera/Dialogs/Success");
  // 0.3 s is 18 frames, so the dialog must still be off after 15 and on by 20.
  l.rt.stepFrames(15);
  EXPECT_FALSE(success.activeSelf());
  l.rt.stepFrames(5);
  EXPECT_TRUE(success.activeSelf()) << "0.3 s after the tenth stone";
  EXPECT_EQ(l.rt.world().settings().getInt("LevelOpen"), 15);
}

TEST(Level15Scene, AStonePushedBackOutOfTheSkipStaysCounted) {
  Level15 l;
  l.tipIn(3);
  l.rt.stepFrames(10);
  // z 10 is far outside the skip, whose stones lie from z 29.5 on, so the next tipIn() is a real
  // second entry, and it must not count again.
  l.stone(3).transform().setPosition({0, 0.5f, 10});
  l.rt.stepFrames(10);
  l.tipIn(3);
  l.rt.stepFrames(10);
  EXPECT_EQ(TimeController::stoneCounter, 1);
  EXPECT_FALSE(l.stone(3).getComponent<stoneRemover>()->enabled());
}

TEST(Level15Scene, TheYardsMoversMove) {
  Level15 l;
  const vec3 foreman = l.rt.find("Scenery/Foreman")->transform().position();
  const float balloon = l.rt.find("Scenery/Balloon")->transform().position().y;
  l.rt.stepFrames(60);
  // One second of walking: the foreman ends about 1 m from where he began, measured in a straight
  // line.
  EXPECT_NEAR(glm::length(l.rt.find("Scenery/Foreman")->transform().position() - foreman), 1, 0.05f);
  EXPECT_GT(l.rt.find("Scenery/Balloon")->transform().position().y, balloon + 5);
  // The drone is compared with the dozer in x and z only; its height is left free.
  const vec3 dozer = l.rt.find("Dozer")->transform().position(), drone = l.rt.find("Scenery/Drone")->transform().position();
  EXPECT_NEAR(drone.x, dozer.x, 0.01f);
  EXPECT_NEAR(drone.z, dozer.z, 0.01f);
}

}  // namespace
}  // namespace mw
