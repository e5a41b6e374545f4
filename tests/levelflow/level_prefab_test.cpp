// A level scene built from the level prefabs runs headless: the clock counts, a task that
// reaches 100 percent wins the level, and the pause and resume buttons work by presses.
#include "engine/core/settings_store.h"
#include "engine/packages/car/vehicle_follow_camera.h"
#include "tests/support/level_flow_test.h"

namespace mw::test {
namespace {

/// A stand-in task: after `afterFrames` frames it is done, and a second later it asks for
/// the success dialog, as every task of the game does.
class FinishTask : public Behaviour {
  MW_CLASS(FinishTask)
 public:
  int afterFrames = 0;
  static void describe(ClassBuilder<FinishTask>& c) { c.field("afterFrames", &FinishTask::afterFrames); }
  void update() override {
    if (--afterFrames != 0) return;
    TimeController::Percentage = 100;
    startRoutine(complete(), "complete");
  }
  Routine complete() {
    co_await wait(1.0f);
    GameDialogs::ofMainCamera(world()).Dia_Success();
  }
};

// A task that finishes and a car camera with a disabled follow camera before its own.
constexpr const char* kTaskAndCarCam = R"(,
    { "name": "Task", "components": [ { "type": "FinishTask", "afterFrames": 400 } ] },
    { "name": "CarCam", "components": [ { "type": "VehicleFollowCamera", "enabled": false },
                                        { "type": "VehicleFollowCamera" } ] })";

class LevelPrefabTest : public LevelFlowTest {
 protected:
  void SetUp() override {
    ClassRegistry::instance().add<FinishTask>();
    extraObjects = kTaskAndCarCam;
    LevelFlowTest::SetUp();
  }
  TimeController& clock() { return *level.clock; }
  bool active(const char* path) { return rt().find(path)->activeSelf(); }
};

TEST_F(LevelPrefabTest, ClockCountsTaskWinsAndPauseWorksByPresses) {
  ASSERT_TRUE(rt().loadScene(5)) << rt().lastError();
  rt().stepFrames(59);
  EXPECT_EQ(rt().find("controllers/Clock")->getComponent<TextMesh>()->text, "349 / 350");
  EXPECT_EQ(rt().find("controllers/Progress")->getComponent<TextMesh>()->text, "0%");
  EXPECT_EQ(rt().find("controllers/Cash")->getComponent<TextMesh>()->text, "800$");
  EXPECT_EQ(rt().find("controllers/StoredCash")->getComponent<TextMesh>()->text, "0");
  EXPECT_TRUE(rt().logged("StoneCounter = 0"));
  EXPECT_TRUE(rt().logged("................"));

  rt().press("controllers/pause");
  rt().stepFrames(2);
  EXPECT_TRUE(TimeController::isGamePaused);
  EXPECT_EQ(rt().world().time().timeScale, 0);
  EXPECT_TRUE(active("Main Camera/Dialogs/Paused"));
  EXPECT_TRUE(active("Main Camera/Dialogs/Background"));
  const float held = clock().timeToCompleteLevel;
  rt().stepFrames(100);
  EXPECT_EQ(clock().timeToCompleteLevel, held);

  rt().press("Main Camera/Dialogs/Paused/Resume");
  rt().stepFrames(2);
  EXPECT_FALSE(TimeController::isGamePaused);
  EXPECT_EQ(rt().world().time().timeScale, 1);
  EXPECT_FALSE(active("Main Camera/Dialogs/Paused"));
  rt().stepFrames(30);
  EXPECT_LT(clock().timeToCompleteLevel, held);

  rt().stepFrames(400);  // the task finishes and a second later asks for success
  EXPECT_EQ(rt().find("controllers/Progress")->getComponent<TextMesh>()->text, "100%");
  EXPECT_TRUE(active("Main Camera/Dialogs/Success"));
  EXPECT_EQ(rt().world().settings().getInt("LevelOpen"), 5);
  EXPECT_FALSE(active("controllers/pause"));

  // The interstitial loaded long ago, so it covers the dialog until the player closes it.
  EXPECT_TRUE(rt().logged("HandleInterstitialOpened event received"));
  rt().press("Main Camera/Dialogs/Success/Next");
  rt().stepFrames(2);
  EXPECT_EQ(rt().world().scenes().activeIndex(), 5);
  rt().press("Advertisement/Close");
  rt().stepFrames(2);
  EXPECT_TRUE(rt().logged("HandleInterstitialClosed event received"));
  rt().press("Main Camera/Dialogs/Success/Next");
  rt().stepFrames(2);
  EXPECT_EQ(rt().world().scenes().activeIndex(), 6);
  for (const auto& line : rt().logLines()) EXPECT_EQ(line.find("missing reference"), std::string::npos) << line;
}

TEST_F(LevelPrefabTest, ControlModeButtonsAndInfoPanelWorkByPresses) {
  ASSERT_TRUE(rt().loadScene(9)) << rt().lastError();
  rt().stepFrames(2);
  rt().press("controllers/settings");
  rt().stepFrames(30);
  EXPECT_TRUE(active("controllers/tilt") && active("controllers/steer") && active("controllers/button"));
  rt().press("controllers/steer");
  rt().stepFrames(2);
  EXPECT_TRUE(TimeController::controllsteer);
  EXPECT_TRUE(rt().logged("steering"));
  EXPECT_FALSE(active("controllers/tilt") || active("controllers/steer") || active("controllers/button"));

  rt().press("Main Camera/HUD/Info");
  rt().stepFrames(2);
  EXPECT_TRUE(active("Main Camera/Dialogs/Info"));
  EXPECT_TRUE(TimeController::isGamePaused) << "the help holds the clock";
  rt().press("Main Camera/Dialogs/Info/Close");
  rt().stepFrames(2);
  EXPECT_FALSE(active("Main Camera/Dialogs/Info"));
  EXPECT_FALSE(TimeController::isGamePaused);

  // SET and II pressed over the help close it and do their job.
  rt().press("Main Camera/HUD/Info");
  rt().stepFrames(2);
  rt().press("controllers/settings");
  rt().stepFrames(30);
  EXPECT_FALSE(active("Main Camera/Dialogs/Info"));
  EXPECT_TRUE(active("controllers/tilt") && active("controllers/steer") && active("controllers/button"));
  rt().press("Main Camera/HUD/Info");
  rt().stepFrames(2);
  rt().press("controllers/pause");
  rt().stepFrames(2);
  EXPECT_FALSE(active("Main Camera/Dialogs/Info"));
  EXPECT_TRUE(active("Main Camera/Dialogs/Paused"));
  EXPECT_TRUE(TimeController::isGamePaused);
}

// SET's steering modes hold the clock and the world while they are up, as the pause and the
// help do; pressed on the pause panel, SET takes the panel's place.
TEST_F(LevelPrefabTest, SteeringModesHoldTheClockAndOpenOverThePause) {
  ASSERT_TRUE(rt().loadScene(9)) << rt().lastError();
  rt().stepFrames(2);
  auto modesShown = [&] { return active("controllers/tilt") && active("controllers/steer") && active("controllers/button"); };
  auto modesHidden = [&] { return !active("controllers/tilt") && !active("controllers/steer") && !active("controllers/button"); };
  auto held = [&](const char* what) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(TimeController::isGamePaused);
    EXPECT_EQ(rt().world().time().timeScale, 0);
    const float at = clock().timeToCompleteLevel;
    rt().stepFrames(60);
    EXPECT_EQ(clock().timeToCompleteLevel, at);
  };
  auto running = [&](const char* what) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(TimeController::isGamePaused);
    EXPECT_EQ(rt().world().time().timeScale, 1);
    const float at = clock().timeToCompleteLevel;
    rt().stepFrames(30);
    EXPECT_LT(clock().timeToCompleteLevel, at);
  };

  // SET opens them over the running level; SET again, or a mode chosen, closes them.
  rt().press("controllers/settings");
  rt().stepFrames(30);
  EXPECT_TRUE(modesShown());
  held("SET open");
  rt().press("controllers/settings");
  rt().stepFrames(2);
  EXPECT_TRUE(modesHidden());
  running("SET closed by SET");
  rt().press("controllers/settings");
  rt().stepFrames(30);
  rt().press("controllers/steer");
  rt().stepFrames(2);
  EXPECT_TRUE(TimeController::controllsteer);
  EXPECT_TRUE(modesHidden());
  running("a mode chosen");

  // The pause takes over from them; Escape closes them as SET would.
  rt().press("controllers/settings");
  rt().stepFrames(30);
  rt().press("controllers/pause");
  rt().stepFrames(2);
  EXPECT_TRUE(modesHidden());
  EXPECT_TRUE(active("Main Camera/Dialogs/Paused"));
  held("paused after SET");

  // Pressed on the pause panel, SET takes the panel's place and keeps the level held until a
  // mode is chosen.
  rt().press("controllers/settings");
  rt().stepFrames(30);
  EXPECT_TRUE(modesShown());
  EXPECT_FALSE(active("Main Camera/Dialogs/Paused")) << "the panel would cover the modes";
  held("SET from the pause");
  TimeController::controllbutton = false;
  rt().press("controllers/button");
  rt().stepFrames(2);
  EXPECT_TRUE(TimeController::controllbutton);
  EXPECT_TRUE(modesHidden());
  running("a mode chosen after the pause");

  rt().press("controllers/settings");
  rt().stepFrames(30);
  keyUp(Key::Escape);
  rt().stepFrames(2);
  EXPECT_TRUE(modesHidden());
  EXPECT_FALSE(active("Main Camera/Dialogs/Paused")) << "Escape closed the modes, it did not pause";
  running("closed by Escape");
}

TEST_F(LevelPrefabTest, SceneOutsideTheBuildListKeepsItsOwnTimeLimit) {
  std::string scene = levelScene();
  scene.replace(scene.find("\"Car\": \"Car\""), 13, "\"Car\": \"Car\", \"timeToCompleteLevel\": 90");
  ASSERT_TRUE(rt().loadSceneJson(scene)) << rt().lastError();
  rt().stepFrames(59);
  EXPECT_EQ(rt().find("controllers/Clock")->getComponent<TextMesh>()->text, "89 / 90");
  EXPECT_FALSE(TimeController::isTimeOver);
  EXPECT_TRUE(rt().logContains("timeToCompleteLevels"));
}

TEST_F(LevelPrefabTest, RestartButtonReloadsTheLevel) {
  ASSERT_TRUE(rt().loadScene(7)) << rt().lastError();
  rt().stepFrames(2);
  rt().press("controllers/pause");
  rt().stepFrames(2);
  rt().press("Main Camera/Dialogs/Paused/Restart");
  rt().stepFrames(1);
  rt().stepFrames(1);  // the release lands here; the reload follows at the end of the frame
  EXPECT_TRUE(GameDialogs::restartcar);
  EXPECT_EQ(rt().world().scenes().activeIndex(), 7);
  EXPECT_FALSE(rt().find("CarCam")->getComponent<VehicleFollowCamera>()->enabled());
  rt().stepFrames(1);
  EXPECT_FALSE(GameDialogs::restartcar);
  // The follow camera takes the hand-over at its creation, though it comes after the dialogs.
  EXPECT_TRUE(rt().find("CarCam")->getComponent<VehicleFollowCamera>()->enabled());
  EXPECT_FALSE(TimeController::isGamePaused);
  EXPECT_FALSE(active("Main Camera/Dialogs/Paused"));
  EXPECT_TRUE(active("controllers/pause"));
}

}  // namespace
}  // namespace mw::test
