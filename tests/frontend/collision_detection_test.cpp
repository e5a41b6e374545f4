// The walker's destination and fail objects on a small yard: the destination pays once, a
// failure shows its panel over a success, and a level that has failed pays nothing.
#include <gtest/gtest.h>

#include "engine/core/settings_store.h"
#include "frontend/CollisionDetection.h"
#include "tests/support/level_flow_test.h"

namespace mw {
namespace {

// The walker at z 0; the destination at z 3 and a pit tagged "fail" at x 3.
class WalkerEnds : public test::LevelFlowTest {
 protected:
  void SetUp() override {
    LevelFlowTest::SetUp();
    extraObjects = R"(,
      { "name": "Ground", "transform": { "position": [0, -0.5, 0] }, "components": [ { "type": "BoxCollider", "size": [60, 1, 60] } ] },
      { "name": "destination", "transform": { "position": [0, 0.5, 3] }, "components": [ { "type": "BoxCollider" } ] },
      { "name": "Pit", "tag": "fail", "transform": { "position": [3, 0.5, 0] }, "components": [ { "type": "BoxCollider" } ] },
      { "name": "Cash", "components": [ { "type": "TextMesh" } ] },
      { "name": "PlayerCube" },
      { "name": "Walker", "transform": { "position": [0, 0.05, 0] },
        "components": [ { "type": "CharacterController", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8 },
          { "type": "CollisionDetection", "controls": "controllers/Controls", "playerCube": "PlayerCube", "tmCash": "Cash:TextMesh" } ] })";
    world().settings().setInt("myCash", 700);
    world().settings().setInt("rewardsPaid", 1 << 9);  // the level's own reward is not this one's
    load(9);
    frames(1);
  }
  /// Walks `steps` frames toward (dx, dz), one move a frame.
  void walk(float dx, float dz, int steps = 60) {
    auto& cc = rt().find("Walker")->require<CharacterController>();
    for (int i = 0; i < steps; ++i) {
      cc.move(vec3(dx * 4 * test::kDt, -0.05f, dz * 4 * test::kDt));
      frames(1);
    }
  }
  int cash() { return world().settings().getInt("myCash"); }
};

TEST_F(WalkerEnds, TheDestinationTwicePaysOnce) {
  EXPECT_FALSE(rt().find("PlayerCube")->activeSelf());
  walk(0, 1);
  EXPECT_EQ(cash(), 800);
  EXPECT_EQ(rt().find("Cash")->getComponent<TextMesh>()->text, "800");
  EXPECT_TRUE(level.success->activeSelf());
  EXPECT_EQ(world().time().timeScale, 0);
  EXPECT_FALSE(level.controls->activeSelf());
  EXPECT_GE(loggedTimes("destination"), 2u) << "the name is logged twice for the destination";
  walk(0, -1, 20);
  walk(0, 1, 20);
  EXPECT_EQ(cash(), 800);
}

TEST_F(WalkerEnds, AFailAfterTheSuccessShowsTheFailedPanelOnTop) {
  walk(0, 1);
  ASSERT_TRUE(level.success->activeSelf());
  walk(0, -1, 30);
  walk(1, 0);
  EXPECT_TRUE(level.failed->activeSelf());
  EXPECT_TRUE(logged("Pit"));
}

TEST_F(WalkerEnds, ALevelThatHasFailedPaysAndRecordsNothing) {
  const int open = world().settings().getInt("LevelOpen");
  walk(1, 0);
  ASSERT_TRUE(level.failed->activeSelf());
  walk(-1, 0, 30);
  walk(0, 1);
  EXPECT_EQ(cash(), 700);
  EXPECT_FALSE(level.success->activeSelf());
  EXPECT_EQ(world().settings().getInt("LevelOpen"), open);
}

}  // namespace
}  // namespace mw
