// The delivery walker on a small yard: into the car at its door, which hands over the
// controls; the car driven into the delivery point ends the level 10.2 s later. The counter
// hand's two steps.
#include <gtest/gtest.h>

#include <string>

#include "engine/fx/particle_system.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "missions/maincharacter.h"
#include "tests/support/level_flow_test.h"

namespace mw {
namespace {

// The walker at z 0, the car's door trigger at z 3, the car itself beside it and the
// delivery point at z 20 ahead of the car.
std::string yard() {
  // One fragment serves both the walker and the seated figure. It leaves the component's brace
  // open, so it can be pasted after "type": "Animation".
  const std::string clips = R"("clips": [ { "name": "idle", "length": 1, "loop": true }, { "name": "walk", "length": 1, "loop": true } ])";
  // The text opens with a comma because it continues an object list that is already begun. The
  // test of the counter hand extends it the same way.
  return R"(,
    { "name": "Ground", "transform": { "position": [0, -0.5, 0] }, "components": [ { "type": "BoxCollider", "size": [100, 1, 100] } ] },
    { "name": "Stage", "children": [
      { "name": "canvas", "active": false }, { "name": "carcamera", "active": false }, { "name": "joystick" },
      { "name": "arrowcar", "active": false }, { "name": "kkmh", "active": false }, { "name": "rpm", "active": false },
      { "name": "arrowmen" }, { "name": "pizzalady", "active": false } ] },
    { "name": "Sedan", "transform": { "position": [2.5, 0.6, 3] },
      "components": [ { "type": "Rigidbody", "useGravity": false, "mass": 1000 }, { "type": "BoxCollider", "size": [1.8, 1.2, 4] },
                      { "type": "RiderRelay", "rider": "Walker:maincharacter" } ],
      "children": [ { "name": "charactersit", "active": false, "components": [ { "type": "Animation", )" + clips + R"( } ] } ] },
    { "name": "Cubecollidecar", "transform": { "position": [0, 1, 3] }, "components": [ { "type": "BoxCollider", "isTrigger": true } ] },
    { "name": "Parkingpizadelivery2", "transform": { "position": [2.5, 1, 20] },
      "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4] } ] },
    { "name": "Walker", "transform": { "position": [0, 0.05, 0] },
      "components": [ { "type": "CharacterController", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8 },
        { "type": "Animation", )" + clips + R"( },
        { "type": "maincharacter", "canvas": "Stage/canvas", "carcamera": "Stage/carcamera", "joystick": "Stage/joystick",
          "charactersit": "Sedan/charactersit", "arrowcar": "Stage/arrowcar", "gas": "controllers/Controls/Pedals/gas",
          "brake": "controllers/Controls/Pedals/brake", "handbrake": "controllers/Controls/Pedals/handbrake",
          "right": "controllers/Controls/Pedals/right", "left": "controllers/Controls/Pedals/left", "kkmh": "Stage/kkmh",
          "rpm": "Stage/rpm", "carcontrol": "controllers/Controls/Pedals", "character": "Walker", "arrowmen": "Stage/arrowmen",
          "pizzalady": "Stage/pizzalady" } ] })";
}

class Delivery : public test::LevelFlowTest {
 protected:
  // The scene text has to be set before load, which builds the level from it.
  void SetUp() override {
    LevelFlowTest::SetUp();
    extraObjects = yard();
    load(17);
    frames(1);
    // The pedals and pad images are put off here, so finding them on later proves that getting
    // into the car did it.
    rt().find("controllers/Controls/Pedals")->setActive(false);
    for (GameObject* pad : level.pads) pad->getComponent<Image>()->setEnabled(false);
  }
  // Reads the object's own flag, whatever its parents' state, and needs a path that exists: the
  // result of find is not checked.
  bool on(const char* path) { return rt().find(path)->activeSelf(); }
  // Moves at 4 units a second and stops once the walker is put away. The 120 frames only keep a
  // failed boarding from looping forever, so callers check the outcome themselves.
  void walkToTheDoor() {
    auto& cc = rt().find("Walker")->require<CharacterController>();
    for (int i = 0; i < 120 && on("Walker"); ++i) {
      // The move is a distance for one frame, hence the factor kDt. The small downward part holds
      // the walker on the ground.
      cc.move(vec3(0, -0.05f, 4 * test::kDt));
      frames(1);
    }
  }
  /// The car rolls ahead at 8 m/s until it has reached z or the delivery has begun.
  void driveTo(float z) {
    auto* body = rt().find("Sedan")->getComponent<Rigidbody>();
    // The delivery box spans z 18 to 22 and the car reaches 2 ahead of its centre, so they meet
    // with the car at z 16. An occupied car therefore stops there, while an empty one goes on to
    // 19, still inside the box.
    for (int i = 0; i < 600 && rt().find("Sedan")->transform().position().z < z && !on("Stage/pizzalady"); ++i) {
      // Set anew each frame, so nothing a physics step does to the speed adds up.
      body->setVelocity({0, 0, 8});
      frames(1);
    }
    // Without this the car would roll on through the waits that follow.
    body->setVelocity({0, 0, 0});
  }
};

TEST_F(Delivery, GettingIntoTheCarHandsOverTheControls) {
  walkToTheDoor();
  EXPECT_FALSE(on("Walker")) << "the walker is put away";
  for (const char* shown : {"Stage/canvas", "Stage/carcamera", "Sedan/charactersit", "Stage/arrowcar", "Stage/kkmh",
                            "Stage/rpm", "controllers/Controls/Pedals"})
    EXPECT_TRUE(on(shown)) << shown;
  EXPECT_FALSE(on("Stage/joystick"));
  for (GameObject* pad : level.pads) EXPECT_TRUE(pad->getComponent<Image>()->enabled()) << pad->name;
  EXPECT_FALSE(rt().find("Cubecollidecar")->getComponent<BoxCollider>()->enabled()) << "the door takes one rider";
}

TEST_F(Delivery, TheCarAtTheDeliveryPointEndsTheLevelTenPointTwoSecondsLater) {
  walkToTheDoor();
  ASSERT_FALSE(on("Walker"));
  driveTo(19);
  ASSERT_TRUE(on("Stage/pizzalady")) << "the seated rider's car counts as the rider";
  EXPECT_FALSE(on("Stage/arrowmen"));
  EXPECT_TRUE(rt().find("Sedan/charactersit")->getComponent<Animation>()->isPlaying("idle"));
  // The two waits, 10.1 s and then 0.2 s more, close in on the 10.2 s from both sides.
  seconds(10.1f);
  EXPECT_FALSE(level.success->activeSelf());
  seconds(0.2f);
  EXPECT_TRUE(level.success->activeSelf());
  EXPECT_EQ(world().time().timeScale, 0);
}

TEST_F(Delivery, TheCarAloneIsNoDelivery) {
  driveTo(19);
  EXPECT_FALSE(on("Stage/pizzalady")) << "nobody in it yet";
  // Longer than the 10.2 s delay, so a delivery wrongly begun would have ended the level by now.
  seconds(11);
  EXPECT_FALSE(level.success->activeSelf());
}

TEST_F(Delivery, TheCounterHandServesAndLeaves) {
  extraObjects += R"(,
    { "name": "Box" }, { "name": "Pizza", "active": false },
    { "name": "Baba", "components": [ { "type": "Animation", "clips": [ { "name": "idlebaba", "length": 2, "loop": true } ] } ] },
    { "name": "Hand", "components": [ { "type": "pizzaboy1", "pizzaboyBox": "Box", "pizza": "Pizza", "animationBaba": "Baba" } ] })";
  // SetUp has already loaded the yard without these objects, so the level is loaded again with the
  // longer text.
  load(17);
  seconds(10.6f);
  EXPECT_TRUE(on("Box"));
  seconds(0.2f);
  EXPECT_FALSE(on("Box"));
  EXPECT_TRUE(on("Pizza"));
  EXPECT_TRUE(rt().find("Baba")->getComponent<Animation>()->isPlaying("idlebaba"));
  // The hand is still there at 21.4 s and gone by 21.6 s, about as long after the first step as
  // that came after the start.
  seconds(10.6f);
  EXPECT_NE(rt().find("Hand"), nullptr);
  seconds(0.2f);
  // find also returns objects that are switched off, so a null here means the hand was removed,
  // not hidden.
  EXPECT_EQ(rt().find("Hand"), nullptr);
}

}  // namespace
}  // namespace mw
