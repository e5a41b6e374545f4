/*
 * Walks a crew robot into two cubes in turn and checks which objects each contact switches on and
 * off. The first cube seats the white robot and leaves the yellow one walking; the second ends the
 * walk in a way that depends on the level number. Level 11 hands over to a loaded truck, level 3
 * shows the success dialog after a delay, and some levels have neither ending and are reported
 * when loaded. A fixture builds the scene, loads the chosen level and moves the robot a frame at a
 * time.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "missions/robotLoading.h"
#include "tests/support/level_flow_test.h"

namespace mw {
namespace {

// The crew robot on flat ground with the two cubes ahead of it (z 3 and z 8), and every
// object its hand-overs switch, each with the state the level starts it in.
std::string crewObjects(int yellowChildren = 4) {
  std::string yellow;
  // The children are named part0, part1 and so on. Fewer than four leaves an index that the second
  // hand-over uses without a child.
  for (int i = 0; i < yellowChildren; ++i) yellow += std::string(i ? ", " : "") + R"({ "name": "part)" + std::to_string(i) + "\" }";
  // Closes an object's text with the inactive flag. Objects written without it start active, so
  // each check below has a real change to see.
  const std::string off = R"(, "active": false })";
  return R"(,
    { "name": "Ground", "transform": { "position": [0, -0.5, 0] }, "components": [ { "type": "BoxCollider", "size": [100, 1, 100] } ] },
    { "name": "des1Cube", "transform": { "position": [0, 0.5, 3] }, "components": [ { "type": "BoxCollider" } ] },
    { "name": "des2Cube", "transform": { "position": [0, 0.5, 8] }, "components": [ { "type": "BoxCollider" } ] },
    { "name": "Stage", "children": [
      { "name": "carbtn")" + off + R"(, { "name": "robootbtn" }, { "name": "slope1" }, { "name": "slope2")" + off + R"(,
      { "name": "des1" }, { "name": "des2")" + off + R"(, { "name": "joyStic1" }, { "name": "joyStic2")" + off + R"(,
      { "name": "carControles" }, { "name": "tempWhiteLimo")" + off + R"(, { "name": "tempYellow")" + off + R"(,
      { "name": "carCam" }, { "name": "truckDes")" + off + R"(, { "name": "truck2" }, { "name": "loadedtruck")" + off + R"(,
      { "name": "loadedTruckCam")" + off + R"(, { "name": "rpm")" + off + R"( ] },
    { "name": "Robot", "transform": { "position": [0, 0.05, 0] },
      "components": [ { "type": "CharacterController", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8 },
        { "type": "robotLoading", "carbtn": "Stage/carbtn", "robootbtn": "Stage/robootbtn", "slope1": "Stage/slope1",
          "slope2": "Stage/slope2", "des1": "Stage/des1", "des2": "Stage/des2", "joyStic1": "Stage/joyStic1",
          "joyStic2": "Stage/joyStic2", "carControles": "Stage/carControles", "whiteRobot": "Robot/whiteRobot",
          "yellowRobot": "Robot/yellowRobot", "tempWhiteLimo": "Stage/tempWhiteLimo", "tempYellow": "Stage/tempYellow",
          "carCam": "Stage/carCam", "mainCam": "Main Camera", "truckDes": "Stage/truckDes", "truck2": "Stage/truck2",
          "loadedtruck": "Stage/loadedtruck", "loadedTruckCam": "Stage/loadedTruckCam",
          "truckControles": "controllers/Controls/Pedals", "gas": "controllers/Controls/Pedals/gas",
          "brake": "controllers/Controls/Pedals/brake", "handbrake": "controllers/Controls/Pedals/handbrake",
          "right": "controllers/Controls/Pedals/right", "left": "controllers/Controls/Pedals/left", "rpm": "Stage/rpm" } ],
      "children": [ { "name": "whiteRobot" }, { "name": "yellowRobot", "active": false, "children": [ )" + yellow + R"( ] } ] })";
}

class RobotLoading : public test::LevelFlowTest {
 protected:
  // `n` picks the ending under test. The extra objects are set first because load builds the level
  // from them.
  void loadLevel(int n, int yellowChildren = 4) {
    extraObjects = crewObjects(yellowChildren);
    load(n);
    frames(1);
    level.mainCamera->getComponent<Camera>()->setEnabled(false);  // the car camera shows the first stage
    // Pad images start off, so the second hand-over has to be what shows them.
    for (GameObject* pad : level.pads) pad->getComponent<Image>()->setEnabled(false);
  }
  bool on(const char* path) { return rt().find(path)->activeSelf(); }
  /// Walks the robot straight ahead until it reaches z, or until `line` is logged; a move a frame.
  void walkTo(float z, const char* line = nullptr) {
    // The controller sits on the robot itself, which stays active through the first hand-over, so
    // one lookup lasts the whole walk.
    auto& cc = rt().find("Robot")->require<CharacterController>();
    // Ends at whichever comes first: the distance, the log line or 600 frames. The frame limit
    // only keeps a blocked robot from looping forever.
    for (int i = 0; i < 600 && rt().find("Robot")->transform().position().z < z && !(line && logged(line)); ++i) {
      cc.move(vec3(0, -0.05f, 4 * test::kDt));
      frames(1);
    }
  }
};

TEST_F(RobotLoading, TheFirstCubeSeatsTheWhiteRobotAndTheYellowOneWalksOn) {
  loadLevel(11);
  walkTo(2.5f);
  // Counted and not just searched for, so a contact handled twice would fail here.
  EXPECT_EQ(loggedTimes("Car Collided with the box!"), 1u);
  EXPECT_FALSE(rt().find("des1Cube")->activeSelf());
  for (const char* shown : {"Stage/carbtn", "Stage/slope2", "Stage/des2", "Stage/joyStic2", "Stage/tempWhiteLimo", "Robot/yellowRobot"})
    EXPECT_TRUE(on(shown)) << shown;
  for (const char* hidden : {"Stage/robootbtn", "Stage/slope1", "Stage/des1", "Stage/joyStic1", "Stage/carControles",
                             "Robot/whiteRobot", "Stage/carCam"})
    EXPECT_FALSE(on(hidden)) << hidden;
  EXPECT_TRUE(level.mainCamera->getComponent<Camera>()->enabled());
  // Looks at the parents as well, since the robot could also vanish with an inactive parent.
  EXPECT_TRUE(rt().find("Robot")->activeInHierarchy()) << "the walker goes on to the second cube";
}

TEST_F(RobotLoading, InTheTruckLevelsTheSecondCubeHandsOverToTheLoadedTruck) {
  loadLevel(11);
  // One walk crosses both cubes. The first is a solid box, so the robot gets past z 3 only because
  // that cube is switched off on contact.
  walkTo(7.5f);
  EXPECT_EQ(loggedTimes("Car2 Collided with the box!"), 1u);
  EXPECT_FALSE(rt().find("des2Cube")->activeSelf());
  // Of the yellow robot's four children, those at index 1 and 3 are hidden while 0 and 2 stay, as
  // the next list checks.
  for (const char* hidden : {"Stage/carbtn", "Stage/robootbtn", "Stage/slope1", "Stage/slope2", "Stage/des2",
                             "Stage/joyStic1", "Stage/joyStic2", "Stage/carControles", "Stage/truck2",
                             "Robot/yellowRobot/part1", "Robot/yellowRobot/part3"})
    EXPECT_FALSE(on(hidden)) << hidden;
  for (const char* shown : {"Stage/tempYellow", "Robot/yellowRobot/part0", "Robot/yellowRobot/part2", "Stage/truckDes",
                            "Stage/loadedTruckCam", "controllers/Controls/Pedals", "Stage/rpm", "Stage/loadedtruck"})
    EXPECT_TRUE(on(shown)) << shown;
  for (GameObject* pad : level.pads) EXPECT_TRUE(test::imageOn(pad)) << pad->name;
  // Three seconds outlast the two-second delay of the other ending, so a dialog started by mistake
  // would show by now.
  seconds(3);
  EXPECT_FALSE(level.success->activeSelf()) << "the truck still has to be driven";
}

TEST_F(RobotLoading, InTheOtherEndingTheSuccessDialogFollowsTwoSecondsLater) {
  loadLevel(3);
  // Stopping at the log line starts the clock at the contact. Walking on to z 7.5 would use up
  // part of the two seconds before they are measured.
  walkTo(7.5f, "Car2 Collided with the box!");
  ASSERT_TRUE(logged("Car2 Collided with the box!"));
  EXPECT_FALSE(on("Stage/loadedtruck"));
  // 1.9 s and then 0.2 s more close in on the two-second delay from both sides.
  seconds(1.9f);
  EXPECT_FALSE(level.success->activeSelf());
  seconds(0.2f);
  EXPECT_TRUE(level.success->activeSelf());
}

TEST_F(RobotLoading, ALevelWithNeitherEndingIsReportedAtLoad) {
  struct Case {
    int level;
    bool reported;
  };
  // Levels 11 and 6 stand beside 3 and 15 as levels that have an ending; 4, 9 and 17 have none.
  // Unreported levels come after reported ones on purpose of the clear below.
  for (Case c : {Case{4, true}, Case{9, true}, Case{17, true}, Case{11, false}, Case{6, false}, Case{3, false}, Case{15, false}}) {
    // Empties the log before each load, so the report for level 17 cannot be taken for one about
    // level 11.
    Log::clear();
    loadLevel(c.level);
    EXPECT_EQ(loggedContaining("has no ending after the second hand-over"), c.reported) << c.level;
    if (c.reported) {
      EXPECT_TRUE(loggedContaining("robotLoading on 'Robot': level " + std::to_string(c.level) + " has no ending")) << c.level;
    }
  }
}

TEST_F(RobotLoading, AShortYellowRobotSkipsOnlyTheChildItLacks) {
  // With two children, index 1 is there to be hidden and index 3 is not, so exactly one step is
  // skipped and logged.
  loadLevel(11, 2);
  walkTo(7.5f);
  EXPECT_FALSE(on("Robot/yellowRobot/part1"));
  EXPECT_TRUE(logged("robotLoading on 'Robot': yellowRobot ('Robot/yellowRobot') has 2 children, none at index 3; skipped"));
  EXPECT_TRUE(on("Stage/loadedtruck")) << "the steps after it still run";
  EXPECT_TRUE(on("Stage/rpm"));
}

}  // namespace
}  // namespace mw
