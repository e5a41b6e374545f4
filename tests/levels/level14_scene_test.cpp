// The car-carrier level as its triggers expect it: the river on both sides of the bridge fails
// the level, and the gate lowers the car's camera on the way in and raises it on the way out.
#include <gtest/gtest.h>

#include "app/game_classes.h"
#include "engine/core/settings_store.h"
#include "engine/packages/car/vehicle_follow_camera.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"

namespace mw {
namespace {

class Level14Scene : public ::testing::Test {
 protected:
  void SetUp() override {
    registerGameClasses();
    resetLevelState();
    ASSERT_TRUE(rt.loadScene(14)) << rt.lastError();
    rt.world().settings().setInt("LevelOpen", 13);
    rt.step();
    rt.press("Mission/MD/LSB");
    rt.stepFrames(10);
  }
  void TearDown() override { resetLevelState(); }
  GameObject& obj(const char* path) { return *rt.find(path); }
  /// Puts the first car down at (x, z) and lets physics see it there.
  void placeCar(float x, float z) {
    obj("Car1").transform().setPosition(vec3(x, 0.1f, z));
    rt.stepFrames(3);
  }
  float cameraHeight() { return obj("CarCam").getComponent<VehicleFollowCamera>()->height; }

  Runtime rt;
};

TEST_F(Level14Scene, TheRiverOnEitherSideOfTheBridgeFailsTheLevel) {
  for (float x : {-20.0f, 25.0f}) {
    SetUp();
    placeCar(x, 8);
    rt.stepFrames(40);
    EXPECT_TRUE(obj("Main Camera/Dialogs/Failed").activeSelf()) << x;
  }
}

TEST_F(Level14Scene, TheBridgeItselfIsSafe) {
  placeCar(8, 8);
  rt.stepFrames(40);
  EXPECT_FALSE(obj("Main Camera/Dialogs/Failed").activeSelf());
}

TEST_F(Level14Scene, TheGateLowersTheCameraAndRaisesItAgainForTheNextCar) {
  placeCar(8, -52.5f);
  EXPECT_FLOAT_EQ(cameraHeight(), 1);
  EXPECT_FALSE(obj("Yard/Gate/heightCube").activeSelf());
  placeCar(8, -47.5f);
  EXPECT_FLOAT_EQ(cameraHeight(), 2);
  EXPECT_TRUE(obj("Yard/Gate/heightCube").activeSelf()) << "ready for the blue car";
  EXPECT_FALSE(obj("Yard/Gate/heightCube2").activeSelf());
}

}  // namespace
}  // namespace mw
