// The excavator's joystick, its swing and loads, and the hand-over of control to the dumper.
#include <gtest/gtest.h>

#include <string>

#include "../support/scenes_at.h"
#include "driving/CarController.h"
#include "driving/Rotation.h"
#include "driving/VehicleController.h"
#include "driving/excavatormovement.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/fx/particle_system.h"
#include "engine/render/renderers.h"
#include "rig.h"

namespace mw::test {
namespace {

// The excavator loads in 5 s clips, a little longer than its swing; the dumper stands by with its controls off.
const char* kLoadingSite = R"({ "scene": "loading", "objects": [
  { "name": "Main Camera", "tag": "MainCamera", "components": [
      { "type": "Camera" }, { "type": "AudioListener", "enabled": false },
      { "type": "VehicleController", "exc": ["Exc0", "Exc1"], "dumper": "Car", "excavator1": "Exc0" } ] },
  { "name": "Hud", "layer": "UI", "transform": { "position": [0, -400, 0] }, "children": [
    { "name": "Cam", "transform": { "position": [0, 0, -5] },
      "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 2.4, "cullingMask": 32, "depth": 3 } ] },
    { "name": "Joystick", "layer": "UI", "transform": { "position": [-2.5, -1.5, 0] },
      "components": [ { "type": "SpriteRenderer", "sprite": "joy_up", "size": [0.8, 0.8] },
                      { "type": "BoxCollider", "size": [0.8, 0.8, 0.2] } ] } ] },
  { "name": "Excavator", "components": [
      { "type": "Animation", "clips": [ { "name": "Take 001", "length": 5 } ] },
      { "type": "excavatormovement", "hcamera": "Hud/Cam:Camera", "joystick": "Hud/Joystick",
        "joyForward": "joy_up", "joyReverse": "joy_down", "excavatorbody": "Excavator/Body",
        "excavatorinsand": "Excavator/Body/BucketSand", "sandindumper": "DumperSand", "sandpar": "Excavator/Dust",
        "fillAgainText": "FillAgain", "dumperArrow": "Arrow" } ],
    "children": [ { "name": "Body", "children": [ { "name": "BucketSand", "active": false } ] }, { "name": "Dust" } ] },
  { "name": "DumperSand", "active": false, "transform": { "scale": [1, 2, 1] } },
  { "name": "FillAgain", "active": false, "transform": { "position": [1, 2, 3] } },
  { "name": "Arrow", "active": false },
  { "name": "Exc0", "components": [ { "type": "Rigidbody", "isKinematic": true },
      { "type": "CarController", "enabled": false }, { "type": "Rotation", "enabled": false } ] },
  { "name": "Exc1", "components": [ { "type": "Rigidbody", "isKinematic": true },
      { "type": "CarController", "enabled": false }, { "type": "Rotation", "enabled": false } ] } ] })";

// Changes the first match only. When from is absent, find returns npos and replace throws
// std::out_of_range, so a scene edit that no longer fits can't pass unnoticed.
void replaceOnce(std::string& text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
}

// The loading site with the rig's car as the dumper, kinematic and switched off.
std::string loadingSite(const std::string& pictimeCal = "") {
  // Works on copies, so the shared scene texts stay as they are for other tests.
  std::string car = kCarScene;
  std::string site = kLoadingSite;
  // The 12 is the length of the searched text, so what remains starts right after the opening
  // bracket and still holds the car scene's own closing brackets.
  const std::string carObjects = car.substr(car.find("\"objects\": [") + 12);
  // Cuts the site's last closing brackets and lets those of the car scene close the joined array.
  // The site's objects come first, which matters to the replacements below.
  std::string scene = site.substr(0, site.rfind("] }")) + ", " + carObjects;
  // These edits put the car in the state of a parked dumper. The excavators earlier in the text
  // already carry isKinematic and enabled entries, so their components don't match the searched
  // strings and the first match is the car's.
  replaceOnce(scene, "\"mass\": 1000 }", "\"mass\": 1000, \"isKinematic\": true }");
  replaceOnce(scene, "\"sound_carIdle\": \"engine\" }", "\"sound_carIdle\": \"engine\", \"enabled\": false }");
  replaceOnce(scene, "{ \"type\": \"Rotation\" }", "{ \"type\": \"Rotation\", \"enabled\": false }");
  // An empty argument leaves the key out altogether, which is a different case from a table that
  // is too short.
  if (!pictimeCal.empty())
    replaceOnce(scene, "\"hcamera\": \"Hud/Cam:Camera\"", "\"pictimeCal\": " + pictimeCal + ", \"hcamera\": \"Hud/Cam:Camera\"");
  return scene;
}

// Loads the site from a scenes directory by level number, because the number of loads is looked up
// by level.
class ExcavatorTest : public ::testing::Test {
 protected:
  // The first step runs the creation calls before digger is fetched, and the log is cleared last
  // so that log checks see only what the test itself causes.
  void load(const std::string& scene, int level = 3) {
    registerGame();
    resetLevelState();
    RuntimeOptions o;
    o.scenesDir = dir_ = scenesAt("loading", {{level, scene}});
    rt = std::make_unique<Runtime>(o);
    ASSERT_TRUE(rt->loadScene(level)) << rt->lastError();
    rt->step();
    digger = rt->find("Excavator")->getComponent<excavatormovement>();
    Log::clear();
  }
  // The runtime goes first, before the shared level state is reset and its scenes directory is
  // removed. The error_code overload keeps a failed removal from throwing.
  void TearDown() override {
    rt.reset();
    resetLevelState();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  // Two frames let the press be handled and the load begin, so callers can check its effects at
  // once.
  void pressJoystick() {
    rt->press("Hud/Joystick");
    rt->stepFrames(2);
  }
  // Adding 0.5 before the cast rounds to the nearest frame: 2.7 s becomes 162 frames even if the
  // product comes out slightly below that.
  void seconds(float s) { rt->stepFrames(static_cast<int>(s * 60 + 0.5f)); }
  bool active(const char* path) { return rt->find(path)->activeSelf(); }
  std::string joystickSprite() { return rt->find("Hud/Joystick")->getComponent<SpriteRenderer>()->sprite; }

  std::unique_ptr<Runtime> rt;
  excavatormovement* digger = nullptr;

 private:
  std::filesystem::path dir_;
};

// Follows one load from press to hand-over. The swing is counted in frames while the hand-over
// waits for the 5 s clip, so the two end at different moments.
TEST_F(ExcavatorTest, OneLoadSwingsOutAndBackInFramesAndHandsTheDumperOver) {
  load(loadingSite());
  EXPECT_EQ(digger->howManyTimesPick, 1);
  EXPECT_FALSE(active("Excavator/Dust"));
  pressJoystick();
  EXPECT_TRUE(rt->logged("new Joystick"));
  EXPECT_EQ(digger->Counter, 1);
  EXPECT_TRUE(digger->status);
  EXPECT_EQ(joystickSprite(), "joy_down");
  EXPECT_TRUE(active("Excavator/Body/BucketSand"));
  EXPECT_TRUE(rt->find("Excavator")->getComponent<Animation>()->isPlaying("Take 001"));

  // Out: about 140 frames of a rising swing; the frame it ends logs the swing speed.
  int frames = 1;
  // The cap of 200 ends the loop if status never clears, and the frame check below then fails.
  for (; digger->status && frames < 200; ++frames) rt->step();
  EXPECT_NEAR(frames, 140, 1);
  EXPECT_TRUE(rt->logContains("0.69")) << "the swing speed as it turned back";
  EXPECT_FALSE(active("Excavator/Body/BucketSand"));
  EXPECT_TRUE(active("DumperSand"));
  EXPECT_EQ(rt->find("DumperSand")->transform().localScale(), vec3(1, 2, 1)) << "one load keeps the scene scale";
  // 48 degrees in 140 frames is about 0.34 a frame, half of the final 0.69, as a speed rising
  // evenly from zero gives.
  EXPECT_NEAR(rt->find("Excavator/Body")->transform().localEulerAngles().y, 48, 0.5f);
  EXPECT_FALSE(rt->logged("Car Change")) << "not before the clip ends";

  // The swing out took about 2.3 s, so 2.7 s more come to just over the 5 s of the clip.
  seconds(2.7f);
  EXPECT_TRUE(rt->logged("Car Change"));
  EXPECT_TRUE(active("Arrow"));
  EXPECT_FALSE(active("Hud/Joystick"));
  EXPECT_EQ(joystickSprite(), "joy_up");
  // The hand-over has three parts: physics takes the car back, and both its controller and its
  // steering wheel are switched on.
  EXPECT_FALSE(rt->find("Car")->getComponent<Rigidbody>()->isKinematic());
  EXPECT_TRUE(rt->find("Car")->getComponent<CarController>()->enabled());
  EXPECT_TRUE(rt->find("Car")->getComponent<Rotation>()->enabled());
  EXPECT_FALSE(active("FillAgain"));
  EXPECT_NEAR(rt->find("Excavator/Body")->transform().localEulerAngles().y, 0.7f, 0.1f) << "back, less a small net turn";
}

// The second press comes about a second into the load, while the swing out is still running.
// Neither the counter nor the log may move, or one load would be counted twice.
TEST_F(ExcavatorTest, APressDuringALoadIsIgnored) {
  load(loadingSite());
  pressJoystick();
  seconds(1);
  pressJoystick();
  EXPECT_EQ(digger->Counter, 1);
  EXPECT_EQ(rt->logCount("new Joystick"), 1u);
}

TEST_F(ExcavatorTest, ThreeLoadsAskAgainBetweenAndGrowTheDumpersSandFromTheSecond) {
  // The table is indexed by level, and level 3 finds the 3 in its fourth place.
  load(loadingSite("[0, 0, 0, 3]"));
  EXPECT_EQ(digger->howManyTimesPick, 3);
  pressJoystick();
  // 5.2 s covers one whole clip of 5 s, so the load is over and the next press is accepted.
  seconds(5.2f);
  EXPECT_TRUE(active("FillAgain"));
  EXPECT_FALSE(rt->logged("Car Change"));
  EXPECT_EQ(rt->find("DumperSand")->transform().localScale(), vec3(1, 2, 1));

  rt->find("FillAgain")->transform().setLocalPosition({9, 9, 9});  // a text that drifted
  pressJoystick();
  EXPECT_FALSE(active("FillAgain"));
  // The press puts the text back at its place in the scene and hides it, so it is ready for the
  // next time it is shown.
  EXPECT_EQ(rt->find("FillAgain")->transform().localPosition(), vec3(1, 2, 3));
  seconds(5.2f);
  // The first load leaves the height at 2, and each later one adds 0.5: 2.5 after the second, 3
  // after the third.
  EXPECT_EQ(rt->find("DumperSand")->transform().localScale(), vec3(1, 2.5f, 1));
  pressJoystick();
  seconds(5.2f);
  EXPECT_EQ(rt->find("DumperSand")->transform().localScale(), vec3(1, 3, 1));
  EXPECT_TRUE(rt->logged("Car Change"));
}

TEST_F(ExcavatorTest, AShortLoadTableMeansOneLoadAndTheLevelStillPlays) {
  load(loadingSite("[0, 0]"));
  EXPECT_EQ(digger->howManyTimesPick, 1);
  pressJoystick();
  seconds(5.2f);
  EXPECT_TRUE(rt->logged("Car Change"));
  // A level inside the table takes its entry, while one past the end or below zero gives one load,
  // so no index ever reaches outside the table.
  EXPECT_EQ(excavatormovement::loadsFor({0, 0, 0, 2}, 3), 2);
  EXPECT_EQ(excavatormovement::loadsFor({0, 0, 0, 2}, 4), 1);
  EXPECT_EQ(excavatormovement::loadsFor({0, 0, 0, 2}, -1), 1);
}

// The excavators start with their controls off, so the test first switches them all on; otherwise
// a ChangeCar that did nothing would look right for the one not chosen.
TEST_F(ExcavatorTest, ChangeCarLeavesTheChosenExcavatorAlone) {
  for (int choice : {0, 1}) {
    load(loadingSite());
    // Stored after the load on purpose: ChangeCar has to go by the choice as it stands when it is
    // called.
    rt->world().settings().setInt("choice", choice);
    for (const char* name : {"Exc0", "Exc1"}) {
      rt->find(name)->getComponent<CarController>()->setEnabled(true);
      rt->find(name)->getComponent<Rotation>()->setEnabled(true);
    }
    VehicleController::ofMainCamera(rt->world()).ChangeCar();
    for (int i = 0; i < 2; ++i) {
      GameObject* exc = rt->find(i == 0 ? "Exc0" : "Exc1");
      EXPECT_EQ(exc->getComponent<CarController>()->enabled(), i == choice) << choice << " " << i;
      EXPECT_EQ(exc->getComponent<Rotation>()->enabled(), i == choice) << choice << " " << i;
    }
  }
}

TEST_F(ExcavatorTest, OnlyTheChosenExcavatorStandsOnTheSite) {
  struct Case {
    int choice;
    const char* shown;
    const char* hidden;
  };
  // 0 before the shop was ever used; a choice the list does not hold falls back to the first.
  load(loadingSite());
  for (Case c : {Case{0, "Exc0", "Exc1"}, Case{1, "Exc1", "Exc0"}, Case{7, "Exc0", "Exc1"}, Case{-1, "Exc0", "Exc1"}}) {
    SCOPED_TRACE(c.choice);
    rt->world().settings().setInt("choice", c.choice);
    // The runtime and its settings outlive a scene load, so loading the level again applies the
    // new choice to freshly created objects.
    ASSERT_TRUE(rt->loadScene(3)) << rt->lastError();
    rt->step();
    EXPECT_TRUE(rt->find(c.shown)->activeSelf());
    EXPECT_FALSE(rt->find(c.hidden)->activeSelf());
  }
}

// The scene declares the listener disabled, so finding it enabled shows that the controller turned
// it on.
TEST_F(ExcavatorTest, ControllerListensAndPassesTheBrakesOn) {
  load(loadingSite());
  EXPECT_TRUE(rt->find("Main Camera")->getComponent<AudioListener>()->enabled());
  // One message to the camera must reach both the excavator and the dumper, although the scene has
  // both of their CarControllers switched off.
  sendMessage(rt->find("Main Camera"), "ApplyBreaks", Arg(1));
  EXPECT_TRUE(rt->logged("Exc0 breaks"));
  EXPECT_TRUE(rt->logged("Car breaks"));
}

}  // namespace
}  // namespace mw::test
