// The level 7 scene as the crane's task and the level flow expect it.
#include <gtest/gtest.h>

#include "app/game_classes.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/packages/car/vehicle_follow_camera.h"
#include "engine/physics/physics.h"
#include "engine/render/renderers.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"
#include "levelflow/TimeController.h"
#include "tasks/building/craneAnimations.h"
#include "tasks/building/fixBlocks.h"

namespace mw {
namespace {

// Loads level 7 afresh for each test and leaves it behind its mission panel. Tests reach the
// crane's parts by path and may call their trigger handlers directly, which spares them driving
// the crane there.
class Level7Scene : public ::testing::Test {
 protected:
  void SetUp() override {
    registerGameClasses();
    resetLevelState();
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a scene that did
    // not load.
    ASSERT_TRUE(rt.loadScene(7)) << rt.lastError();
    rt.world().settings().setInt("LevelOpen", 6);
    rt.step();
  }
  // Level state is static, so a failed or won level would otherwise carry over into the next test
  // in this process.
  void TearDown() override { resetLevelState(); }
  void pressStart() {
    rt.press("Mission/MD/LSB");
    rt.stepFrames(10);
  }
  // Returns a reference, so a missing object cannot be reported with ASSERT; it throws instead,
  // and gtest turns the exception into a failure that names the path.
  GameObject& obj(const char* path) {
    GameObject* o = rt.find(path);
    if (!o) throw std::runtime_error(std::string("no object ") + path);
    return *o;
  }
  Collider& colliderOf(const char* path) { return *obj(path).getComponent<Collider>(); }
  fixBlocks& hook() { return *obj("Crane/BoomMount/Arm/Hook").getComponent<fixBlocks>(); }

  Runtime rt;
};

// START brings in the crane with only FIX on its panel; the sliders and the rest wait.
TEST_F(Level7Scene, StartBringsInTheCraneWithOnlyFix) {
  pressStart();
  EXPECT_TRUE(obj("CraneUI/Fix").activeSelf());
  for (const char* hidden : {"CraneUI/Rope", "CraneUI/Arm", "PillarRow/Dummies", "Crane/CarryLamp"})
    EXPECT_FALSE(obj(hidden).activeSelf()) << hidden;
  // fixBlocks finds the lamp by its child index, so the order of the crane's children matters.
  EXPECT_EQ(obj("Crane").child(fixBlocks::kCarryLamp), &obj("Crane/CarryLamp"));
  EXPECT_EQ(obj("Crane/BoomMount/Arm/Hook").childCount(), 0u) << "a child on the hook reads as a carried pillar";
  EXPECT_FALSE(obj("Main Camera").getComponent<Camera>()->enabled());
  // The two lists have to match in length.
  EXPECT_EQ(hook().finalPillars.size(), hook().dummyPillars.size());
}

// The level flow records no win once the failed dialog has shown, whatever comes after.
// The fourth view press brings the camera back behind the crane, the body it follows.
TEST_F(Level7Scene, TheViewButtonsComeBackToTheCrane) {
  pressStart();
  // Drops what loading and START logged, so the check below sees just the lines from the view
  // presses.
  Log::clear();
  for (const char* view : {"btnLeft", "btnRight", "btnUp", "btnFront"}) {
    rt.press(std::string("controllers/Views/") + view);
    rt.stepFrames(3);
  }
  auto& follow = *obj("CraneCam").getComponent<VehicleFollowCamera>();
  EXPECT_EQ(follow.target.get(), &obj("Crane"));
  EXPECT_EQ(follow.targetRigidbody.get(), obj("Crane").getComponent<Rigidbody>());
  for (auto& line : Log::recent()) EXPECT_EQ(line.find("Rigidbody"), std::string::npos) << line;
  EXPECT_TRUE(obj("controllers/Views/btnLeft").activeSelf());
}

TEST_F(Level7Scene, WaterTouchedThenThePillarPlacedStaysFailed) {
  pressStart();
  auto& crane = *obj("Crane").getComponent<craneAnimations>();
  crane.onTriggerEnter(colliderOf("Pond"));
  rt.stepFrames(30);
  EXPECT_TRUE(obj("Main Camera/Dialogs/Failed").activeSelf());
  // The order counts: the hook first meets the pillar and picks it up, then meets the destination
  // with it.
  hook().onTriggerEnter(colliderOf("Pillars/pillar1"));
  hook().onTriggerEnter(colliderOf("DesCube"));
  rt.stepFrames(6 * 60);
  // Progress still reaches 100 after the failure, so Percentage alone does not mean a win; the
  // stored LevelOpen staying at 6 shows that none was recorded.
  EXPECT_EQ(TimeController::Percentage, 100);
  EXPECT_EQ(rt.world().settings().getInt("LevelOpen"), 6) << "a failed level is not won";
}

TEST_F(Level7Scene, ThePillarPlacedWithoutWaterWinsAndStores) {
  pressStart();
  hook().onTriggerEnter(colliderOf("Pillars/pillar1"));
  hook().onTriggerEnter(colliderOf("DesCube"));
  // 60 + 180 + 120 frames are 6 seconds for the placing to play out and the dialog to open, with 5
  // frames to spare.
  rt.stepFrames(1 * 60 + 6 * 30 + 2 * 60 + 5);
  EXPECT_EQ(TimeController::Percentage, 100);
  EXPECT_TRUE(obj("Main Camera/Dialogs/Success").activeSelf());
  // Up from the 6 stored in SetUp.
  EXPECT_EQ(rt.world().settings().getInt("LevelOpen"), 7);
}

}  // namespace
}  // namespace mw
