// The view buttons of the level clock, pressed like a player presses them, and the water pair.
#include "engine/packages/car/vehicle_follow_camera.h"
#include "tests/support/level_flow_test.h"

namespace mw::test {
namespace {

// Adds to the loaded level what the view buttons act on: a follow camera aimed at the car and
// three cubes as the other targets.
class CameraViewsTest : public LevelFlowTest {
 protected:
  void SetUp() override {
    LevelFlowTest::SetUp();
    load(4);
    World& w = world();
    follow = level.mainCamera->addComponent<VehicleFollowCamera>();
    follow->target = level.car;
    follow->targetRigidbody = level.car->getComponent<Rigidbody>();
    // The car's own 12 and 7 differ from the numbers of the cube views, so the fourth press shows
    // whether the camera really takes them back from the vehicle.
    auto* own = level.car->addComponent<VehicleCameraSettings>();
    own->distance = 12;
    own->height = 7;
    const char* cubeNames[3] = {"LeftCube", "RightCube", "UpCube"};
    for (int i = 0; i < 3; ++i) {
      cubes[i] = w.createObject(cubeNames[i]);
      // The cubes stand at x = -30, 0 and 30. Each has its own Rigidbody because a view switches
      // the camera's target and its body together, and without gravity they stay where they are
      // put.
      cubes[i]->transform().setPosition({-30.0f + 30 * i, 0, 0});
      cubes[i]->addComponent<Rigidbody>()->useGravity = false;
    }
    TimeController& t = *level.clock;
    t.carCam = level.mainCamera;
    t.leftCube = cubes[0];
    t.rightCube = cubes[1];
    t.upCube = cubes[2];
    frames(1);  // the view buttons and their calls to the clock come with the controllers prefab
  }

  // Index of the view button on show, or -1 when none is. It goes through all four instead of
  // stopping at the first, so that a second visible button fails the test.
  int visibleView() const {
    int shown = -1;
    for (int i = 0; i < 4; ++i)
      if (level.views[i]->activeSelf()) {
        EXPECT_EQ(shown, -1) << "two view buttons shown";
        shown = i;
      }
    return shown;
  }

  VehicleFollowCamera* follow = nullptr;
  GameObject* cubes[3] = {};
};

TEST_F(CameraViewsTest, FourPressesCycleTheViewsAndComeBackToTheVehicle) {
  // What one press must leave behind: its log line, the button shown next, the camera's distance
  // and height, and the cube it follows.
  struct Step {
    const char* line;
    int nextButton;
    float distance, height;
    int cube;  // -1: the vehicle
  };
  // The rows are in press order and each builds on the one before. Pressing button 0 gives 21 and
  // 10 on the left cube and shows button 1; the last row shows button 0 again, with the car's 12
  // and 7.
  const Step steps[] = {{"Left Cube is the Target now...", 1, 21, 10, 0},
                        {"Right Cube is the Target now...", 2, 21, 10, 1},
                        {"Up Cube is the Target now...", 3, 16, 32.5f, 2},
                        {"Front Cube is the Target now...", 0, 12, 7, -1}};
  ASSERT_EQ(visibleView(), 0);
  for (const Step& s : steps) {
    Log::clear();
    pressOnUi(level.views[visibleView()]);
    frames(1);  // the dialogs see the shown button in their next frame
    GameObject* target = s.cube < 0 ? level.car : cubes[s.cube];
    EXPECT_EQ(Log::count(s.line), 1u) << s.line;
    EXPECT_EQ(visibleView(), s.nextButton) << s.line;
    EXPECT_EQ(level.dialogs->btnView.get(), level.views[s.nextButton]) << s.line;
    EXPECT_EQ(follow->distance, s.distance) << s.line;
    EXPECT_EQ(follow->height, s.height) << s.line;
    EXPECT_EQ(follow->target.get(), target) << s.line;
    EXPECT_EQ(follow->targetRigidbody.get(), target->getComponent<Rigidbody>()) << s.line;
  }
}

// The level clock handles the view buttons, yet a press has to reach it even while the component
// is disabled.
TEST_F(CameraViewsTest, ViewsWorkWhileTheClockIsStillSwitchedOff) {
  level.clock->setEnabled(false);
  pressOnUi(level.views[0]);
  EXPECT_EQ(follow->target.get(), cubes[0]);
}

// By the time the missing body ends the step, the target, the distance and the next button have
// already changed. These three checks therefore fix the order of work inside the step.
TEST_F(CameraViewsTest, TargetWithoutRigidBodyStopsTheStepAfterTheCameraMoved) {
  GameObject* bare = world().createObject("Bare");
  level.clock->leftCube = bare;
  pressOnUi(level.views[0]);
  EXPECT_EQ(follow->target.get(), bare);
  EXPECT_EQ(follow->distance, 21);
  EXPECT_EQ(visibleView(), 1);
}

TEST_F(CameraViewsTest, WaterButtonsSwitchTheWaterObject) {
  GameObject* water = world().createObject("Water");
  water->setActive(false);
  TimeController& t = *level.clock;
  t.btnOn = level.taps[0];
  t.btnOff = level.taps[1];
  t.water = water;

  t.onWater();
  EXPECT_FALSE(level.taps[0]->activeSelf());
  EXPECT_TRUE(level.taps[1]->activeSelf());
  EXPECT_TRUE(water->activeSelf());
  // The dialogs look for the active water button in their frame step, so btnWater follows one
  // frame after the switch.
  frames(1);
  EXPECT_EQ(level.dialogs->btnWater.get(), level.taps[1]);

  t.offWater();
  EXPECT_TRUE(level.taps[0]->activeSelf());
  EXPECT_FALSE(level.taps[1]->activeSelf());
  EXPECT_FALSE(water->activeSelf());
}

}  // namespace
}  // namespace mw::test
