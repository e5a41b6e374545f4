/*
 * Covers two things a player meets on the street: boarding a bus on foot and being held at a
 * parking trigger. The Boarding tests walk a driver into a block and look at what was switched
 * over, with the number of life icons varied by the scene builder. The ParkingStop test rolls a
 * van into a trigger and pushes it while it is held. Both load level 13 with their own extra
 * objects.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/packages/car/car_physics_controller.h"
#include "engine/packages/radar/RadarSystem.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "levelflow/GameDialogs.h"
#include "missions/stopCar.h"
#include "missions/taxiPicker.h"
#include "tests/support/level_flow_test.h"

namespace mw {
namespace {

constexpr const char* kPads = "controllers/Controls/Pedals/";

// The driver on foot facing two blocks at z 3: the boarding point (tag "car") and, to the
// side, something else; the bus and what boarding switches on, each as the level starts it.
std::string streetScene(int lifeIcons) {
  // The icons are the scene objects and the lives are the paths that name them. For 2 the paths
  // are "Lives/life0", "Lives/life1", and for 0 both lists stay empty.
  std::string lives, icons;
  for (int i = 0; i < lifeIcons; ++i) {
    icons += std::string(i ? ", " : "") + R"({ "name": "life)" + std::to_string(i) + R"(", "active": false })";
    lives += std::string(i ? ", " : "") + "\"Lives/life" + std::to_string(i) + "\"";
  }
  // Ends an object's text right after its name: it closes the quote-free part, adds the inactive
  // flag and shuts the brace.
  const std::string off = R"(, "active": false })";
  return R"(,
    { "name": "Ground", "transform": { "position": [0, -0.5, 0] }, "components": [ { "type": "BoxCollider", "size": [100, 1, 100] } ] },
    { "name": "Door", "tag": "car", "transform": { "position": [0, 0.5, 3] }, "components": [ { "type": "BoxCollider" } ] },
    { "name": "Lamp", "transform": { "position": [-4, 0.5, 3] }, "components": [ { "type": "BoxCollider" } ] },
    { "name": "Lives", "children": [ )" + icons + R"( ] },
    { "name": "Stick" }, { "name": "BusCam")" + off + R"(, { "name": "BusControls")" + off + R"(, { "name": "Tilt")" + off + R"(,
    { "name": "Bus", "components": [ { "type": "RadarSystem", "enabled": false }, { "type": "Rigidbody", "useGravity": false },
      { "type": "CarPhysicsController", "canControl": false } ] },
    { "name": "Driver", "transform": { "position": [0, 0.05, 0] },
      "components": [ { "type": "CharacterController", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8 }, { "type": "RadarSystem" },
        { "type": "taxiPicker", "car": "Bus", "joyStick": "Stick", "mainCam": "Main Camera", "carCam": "BusCam",
          "carcontrolls": "BusControls", "carTiltControlls": "Tilt", "gas": ")" + std::string(kPads) + R"(gas", "brake": ")" + kPads +
         R"(brake", "handbrake": ")" + kPads + R"(handbrake", "left": ")" + kPads + R"(left", "right": ")" + kPads +
         R"(right", "playerLife": [)" + lives + R"(] } ] })";
}

class Boarding : public test::LevelFlowTest {
 protected:
  void loadStreet(int lifeIcons) {
    extraObjects = streetScene(lifeIcons);
    load(13);
    frames(1);
    // The pad images go off after loading, so finding them on later shows that boarding did it.
    for (GameObject* pad : level.pads) pad->getComponent<Image>()->setEnabled(false);
  }
  /// Walks the driver a little each frame along `way` until it is gone or the frames run out.
  void walk(vec3 way, int frameCount) {
    // The pointer stays good after boarding, because the driver is switched off and not removed.
    GameObject* driver = rt().find("Driver");
    for (int i = 0; i < frameCount && driver->activeSelf(); ++i) {
      // `way` should have length 1, which gives 4 units a second; 120 frames are then ample to
      // reach either block.
      driver->getComponent<CharacterController>()->move(way * (4 * test::kDt) + vec3(0, -0.05f, 0));
      frames(1);
    }
  }
  bool on(const char* path) { return rt().find(path)->activeSelf(); }
};

TEST_F(Boarding, TouchingTheBoardingPointHandsOverToTheBusAndShowsFiveLives) {
  loadStreet(6);
  walk(vec3(0, 0, 1), 120);
  EXPECT_FALSE(on("Driver"));
  EXPECT_FALSE(on("Door"));
  // This flag is static, so it is read from the class and not from an object in the scene.
  EXPECT_TRUE(GameDialogs::isCar);
  EXPECT_TRUE(rt().find("Bus")->getComponent<RadarSystem>()->enabled());
  EXPECT_TRUE(rt().find("Bus")->getComponent<CarPhysicsController>()->canControl) << "the keys drive the bus now";
  EXPECT_FALSE(rt().find("Driver")->getComponent<RadarSystem>()->enabled());
  EXPECT_FALSE(on("Stick"));
  EXPECT_FALSE(level.mainCamera->getComponent<Camera>()->enabled());
  for (const char* shown : {"BusCam", "BusControls", "Tilt", "Lives/life0", "Lives/life4"}) EXPECT_TRUE(on(shown)) << shown;
  EXPECT_FALSE(on("Lives/life5")) << "five lives, not the spare icon";
  for (GameObject* pad : level.pads) EXPECT_TRUE(test::imageOn(pad)) << pad->name;
}

TEST_F(Boarding, OnlyWhatIsTaggedCarIsBoarded) {
  loadStreet(5);
  // Normalised so the driver walks as fast as in the other tests. The lamp is under 5 units away,
  // well within the walk.
  walk(glm::normalize(vec3(-4, 0, 2.6f)), 120);  // into the lamp
  EXPECT_TRUE(on("Driver"));
  EXPECT_TRUE(on("Door"));
  EXPECT_FALSE(on("BusControls"));
}

TEST_F(Boarding, TooFewLifeIconsShowWhatThereIsAndTheBoardingHappens) {
  // Icons 0 to 2 exist, so of the five lives to show, slots 3 and 4 have none. Each is logged, and
  // the hand-over still goes through.
  loadStreet(3);
  walk(vec3(0, 0, 1), 120);
  EXPECT_TRUE(on("Lives/life2"));
  EXPECT_TRUE(on("BusControls"));
  EXPECT_TRUE(logged("taxiPicker on 'Driver': no life icon 3; skipped"));
  EXPECT_TRUE(logged("taxiPicker on 'Driver': no life icon 4; skipped"));
}

class ParkingStop : public test::LevelFlowTest {
 protected:
  void loadStop() {
    extraObjects = R"(,
      { "name": "parkingcube", "transform": { "position": [0, 0, 6] }, "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [4, 4, 2] } ] },
      { "name": "Van", "components": [ { "type": "Rigidbody", "useGravity": false }, { "type": "BoxCollider" }, { "type": "stopCar" } ] })";
    load(13);
    frames(1);
    van = rt().find("Van");
    body = van->getComponent<Rigidbody>();
  }
  GameObject* van = nullptr;
  Rigidbody* body = nullptr;
};

TEST_F(ParkingStop, TheParkingCubeHoldsTheVanExactlyThreeSecondsWhateverPushesIt) {
  loadStop();
  body->setVelocity(vec3(0, 0, 10));
  // The loop ends on contact or after 120 frames, so the assertion after it tells the two apart.
  int frame = 0;
  while (!logged("Car Collided with the box!") && frame++ < 120) frames(1);
  ASSERT_TRUE(logged("Car Collided with the box!"));
  EXPECT_FALSE(rt().find("parkingcube")->activeSelf());
  // Taken in the frame of contact, as the reference for the exact comparison below.
  const vec3 held = van->transform().position();
  // 179 frames fall just short of three seconds and the two after them go just past, which pins
  // the release to within a frame or two.
  for (int i = 0; i < 179; ++i) {
    body->addForce(vec3(0, 0, 50000));  // the gas still pressed
    frames(1);
  }
  EXPECT_TRUE(body->isKinematic());
  // Exact equality is meant: a kinematic body ignores forces, so the van must not creep at all.
  EXPECT_EQ(van->transform().position(), held);
  frames(2);
  EXPECT_FALSE(body->isKinematic());
  // The cube is switched off on contact, so the van cannot set off a second stop when it is
  // released inside it.
  EXPECT_EQ(loggedTimes("Car Collided with the box!"), 1u);
}

}  // namespace
}  // namespace mw
