/*
 * Checks how a vehicle is held in its bays while passengers get off and later get on, and how that
 * leads to the win or the failure. The scene is put together as JSON text and handed to the
 * fixture before level 13 loads. Most tests then call the vehicle's trigger handler by hand and
 * let game time run to just before and just after a deadline. Names and paths in the JSON, the
 * component's fields and the checks must agree.
 */
#include <gtest/gtest.h>

#include <vector>
#include <string>

#include "engine/core/log.h"
#include "engine/fx/particle_system.h"
#include "engine/packages/car/vehicle_follow_camera.h"
#include "engine/packages/radar/RadarSystem.h"
#include "engine/physics/physics.h"
#include "missions/CarLoading.h"
#include "levelflow/StepHint.h"
#include "missions/CharterScript.h"
#include "tests/support/level_flow_test.h"

namespace mw {
namespace {

constexpr const char* kPads = "controllers/Controls/Pedals/";

// A passenger with its clips and a disabled mover walking one step along +x.
std::string passenger(int n, bool active) {
  // Returns two sibling objects: the passenger and the path it walks, kept apart so the target
  // stays put as the passenger moves. Passenger 1 stands at x 3 with its target at x 5. Both have
  // to be placed under People, because pathsGiven names that parent.
  const std::string name = "passanger" + std::to_string(n);
  return R"({ "name": ")" + name + R"(", "tag": "passanger", "active": )" + (active ? "true" : "false") +
         R"(, "transform": { "position": [)" + std::to_string(n * 3) + R"(, 0, 5] },
      "components": [ { "type": "BoxCollider" },
        { "type": "Animation", "clips": [ { "name": "walk", "length": 1, "loop": true, "tracks": [] }, { "name": "idle", "length": 1, "loop": true, "tracks": [] } ] },
        { "type": "CharterScript", "enabled": false, "speed": 1, "pathsGiven": "People/)" + name + R"(Path" } ] },
      { "name": ")" + name + R"(Path", "children": [ { "name": "p", "transform": { "position": [)" + std::to_string(n * 3 + 2) + R"(, 0, 5] } } ] })";
}

// The vehicle with its bays (markers 4 to 6 behind inactive groups, as the second phase
// brings them), six passengers and the camera that follows it.
std::string bayScene() {
  std::string people;
  // Passengers 1 to 3 start visible, as the ones to be dropped; 4 to 6 start hidden until a bay
  // brings them out to board.
  for (int n = 1; n <= 6; ++n) people += std::string(n > 1 ? ", " : "") + passenger(n, n <= 3);
  std::string cubes, fields;
  for (int n = 1; n <= 6; ++n) {
    const std::string m = "pCube" + std::to_string(n);
    const bool late = n >= 4;
    std::string lateTriggers;
    // A vector, not an initializer_list: the list's array would end with the condition.
    for (const char* t : n == 4 ? std::vector<const char*>{"Parking4", "busParking3"}
                       : n == 5 ? std::vector<const char*>{"Parking5"}
                       : n == 6 ? std::vector<const char*>{"Parking6", "busParking4"}
                                : std::vector<const char*>{})
      lateTriggers += std::string(R"(, { "name": ")") + t + R"(", "transform": { "position": [0, -40, 0] }, "components": [ { "type": "BoxCollider", "isTrigger": true } ] })";
    // Each marker has its own pose, such as x 20 turned 30 degrees for bay 2, so a vehicle found
    // in that pose was put on the right marker.
    cubes += std::string(n > 1 ? ", " : "") + R"({ "name": "Bay)" + std::to_string(n) + R"(", "active": )" +
             (late ? "false" : "true") + R"(, "children": [ { "name": ")" + m +
             R"(", "transform": { "position": [)" + std::to_string(n * 10) + R"(, 0.5, 20], "rotation": [0, )" +
             std::to_string(n * 15) + R"(, 0] } })" + lateTriggers + " ] }";
    fields += R"(, ")" + m + R"(": "Bays/Bay)" + std::to_string(n) + "/" + m + R"(", "passanger)" + std::to_string(n) +
              R"(": "People/passanger)" + std::to_string(n) + "\"";
  }
  // Apart and away from the vehicle, so that only the test's entries reach them.
  std::string triggers;
  // x grows by 10 before it is written: Parking is at 10, busParking at 40, heightCube2 at 80.
  // With boxes 3 wide that leaves gaps of 7, and the row lies 60 along z from the vehicle's start
  // at the origin.
  int x = 0;
  for (const char* t : {"Parking", "Parking2", "Parking3", "busParking", "busParking2", "bridgeWater", "heightCube", "heightCube2"})
    triggers += std::string(R"(, { "name": ")") + t + R"(", "transform": { "position": [)" + std::to_string(x += 10) +
                R"(, 0, -60] }, "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3] } ] })";
  // The text opens with a comma because it continues a list of objects. Gravity is off for the
  // vehicle, so it stays where a test puts it without ground under it.
  return R"(,
    { "name": "Bays", "children": [ )" + cubes + R"( ] },
    { "name": "People", "children": [ )" + people + R"( ] },
    { "name": "Tilt" }, { "name": "HeightCubes" })" + triggers + R"(,
    { "name": "CarCam", "components": [ { "type": "VehicleFollowCamera", "target": "Vehicle", "height": 5 } ] },
    { "name": "Vehicle", "components": [ { "type": "Rigidbody", "useGravity": false }, { "type": "BoxCollider" }, { "type": "RadarSystem" },
      { "type": "CarLoading", "gas": ")" + std::string(kPads) + R"(gas", "brake": ")" + kPads + R"(brake", "handbrake": ")" + kPads +
         R"(handbrake", "left": ")" + kPads + R"(left", "right": ")" + kPads + R"(right", "cartiltControlls": "Tilt",
        "carCam": "CarCam", "heightcube1": "heightCube", "heightcube2": "heightCube2")" + fields + R"( } ] })";
}

class CarBays : public test::LevelFlowTest {
 protected:
  void loadBays() {
    // Has to be set before load(). The pointers below belong to the scene just loaded, so a second
    // load must fetch them anew, as this does.
    extraObjects = bayScene();
    load(13);
    frames(1);
    vehicle = rt().find("Vehicle");
    loading = vehicle->getComponent<CarLoading>();
  }
  void enter(const char* trigger) {
    GameObject* t = rt().find(trigger);
    ASSERT_NE(t, nullptr) << trigger;
    // Runs the handler at once, with no physics step and no driving, so its effects can be checked
    // before the next frame.
    loading->onTriggerEnter(*t->getComponent<Collider>());
  }
  bool on(const std::string& path) { return rt().find(path)->activeSelf(); }
  bool walking(int n) { return rt().find("People/passanger" + std::to_string(n))->getComponent<CharterScript>()->enabled(); }
  bool stopped() { return vehicle->getComponent<Rigidbody>()->isKinematic(); }
  // Samples two of the pads and the tilt control. A false result means at least one of the three
  // is hidden, not that all are.
  bool padsShown() { return test::imageOn(level.pads[0]) && test::imageOn(level.pads[4]) && on("Tilt"); }
  StepHint& hint() { return *rt().find(StepHint::kPath)->getComponent<StepHint>(); }
  GameObject* vehicle = nullptr;
  CarLoading* loading = nullptr;
};

TEST_F(CarBays, ABayHoldsTheVehicleOnItsMarkerWhileThePassengerLeaves) {
  loadBays();
  enter("Parking");
  EXPECT_FALSE(on("Parking"));
  EXPECT_TRUE(stopped());
  EXPECT_FALSE(padsShown());
  EXPECT_FALSE(vehicle->getComponent<RadarSystem>()->enabled());
  EXPECT_TRUE(walking(1));
  EXPECT_TRUE(rt().find("People/passanger1")->getComponent<Animation>()->isPlaying("walk"));
  frames(1);
  EXPECT_EQ(hint().text(), "Workers are getting off") << "the hint says what the wait is for";
  const Transform& marker = rt().find("Bays/Bay1/pCube1")->transform();
  seconds(3);
  EXPECT_EQ(vehicle->transform().position(), marker.position()) << "kinematic: it keeps the marker's pose exactly";
  EXPECT_EQ(vehicle->transform().rotation(), marker.rotation());
  seconds(0.6f);
  EXPECT_FALSE(stopped());
  EXPECT_TRUE(padsShown());
  EXPECT_TRUE(vehicle->getComponent<RadarSystem>()->enabled());
  EXPECT_FALSE(on("People/passanger1"));
  EXPECT_EQ(loading->passangerCounter, 1);
  EXPECT_NE(hint().text(), "Workers are getting off");
}

TEST_F(CarBays, TheDropAtTheSecondBayWaits3Point3SecondsTheOthers3Point5) {
  struct Case {
    const char* bay;
    float wait;
  };
  for (Case c : {Case{"Parking", 3.5f}, Case{"Parking2", 3.3f}, Case{"Parking3", 3.5f}}) {
    // A fresh scene for each bay, so counts and used bays do not carry over. The waits are
    // bracketed by 0.05 s: for 3.3 the vehicle is held at 3.25 and free at 3.35, which also tells
    // it from 3.5.
    loadBays();
    enter(c.bay);
    seconds(c.wait - 0.05f);
    EXPECT_TRUE(stopped()) << c.bay;
    seconds(0.1f);
    EXPECT_FALSE(stopped()) << c.bay;
  }
}

TEST_F(CarBays, ThreeDropsBringTheSecondBaysAndThreePickUpsTheWin) {
  loadBays();
  for (const char* bay : {"Parking", "Parking2", "Parking3"}) {
    enter(bay);
    seconds(3.6f);
  }
  frames(1);
  EXPECT_TRUE(loading->picked);
  // The third drop starts the second phase and sets the count back to 0 for the passengers to be
  // picked up.
  EXPECT_EQ(loading->passangerCounter, 0);
  for (const char* group : {"Bays/Bay4", "Bays/Bay5", "Bays/Bay6"}) EXPECT_TRUE(on(group)) << group;
  enter("Bays/Bay4/Parking4");
  EXPECT_TRUE(on("People/passanger4")) << "the passenger appears and walks to the vehicle";
  EXPECT_TRUE(walking(4));
  seconds(3.6f);
  EXPECT_FALSE(walking(4));
  EXPECT_FALSE(on("People/passanger4")) << "aboard: no longer in the street to be run over";
  EXPECT_FALSE(stopped());
  EXPECT_EQ(loading->passangerCounter, 1);
}

TEST_F(CarBays, TheBusCountsTwoAndOneEachPhaseAndWinsFourSecondsAfterItsLastBay) {
  loadBays();
  enter("busParking");
  EXPECT_TRUE(walking(1));
  EXPECT_TRUE(walking(2));
  seconds(3.6f);
  EXPECT_EQ(loading->passangerCounter, 2);
  EXPECT_FALSE(loading->picked) << "two dropped: still the first phase";
  enter("busParking2");
  seconds(3.6f);
  EXPECT_TRUE(loading->picked);
  enter("Bays/Bay4/busParking3");
  EXPECT_TRUE(on("People/passanger4"));
  EXPECT_TRUE(on("People/passanger5"));
  seconds(3.6f);
  EXPECT_EQ(loading->passangerCounter, 2);
  EXPECT_FALSE(stopped()) << "released after two of three";
  enter("Bays/Bay6/busParking4");
  EXPECT_EQ(vehicle->transform().position(), rt().find("Bays/Bay6/pCube6")->transform().position());
  // The win is due at 4 seconds: not yet at 3.95, shown at 4.05.
  seconds(3.95f);
  EXPECT_FALSE(level.success->activeSelf());
  seconds(0.1f);
  EXPECT_TRUE(level.success->activeSelf());
  EXPECT_TRUE(stopped()) << "it stays in the last bay";
  EXPECT_FALSE(padsShown());
}

TEST_F(CarBays, AUsedBayCannotStopTheVehicleAgain) {
  loadBays();
  const vec3 bay = rt().find("Parking")->transform().position();
  // The vehicle is moved into the trigger for physics to find, since enter() would call the
  // handler even on a bay that has been switched off.
  vehicle->transform().setPosition(bay);
  frames(2);
  ASSERT_TRUE(stopped()) << "driven into the bay";
  seconds(3.6f);
  ASSERT_FALSE(stopped());
  // 8 units off is clear of a trigger that reaches 1.5 from its centre, so coming back would be a
  // new entry.
  vehicle->transform().setPosition(bay + vec3(0, 0, 8));
  frames(2);
  vehicle->transform().setPosition(bay);
  frames(2);
  EXPECT_FALSE(stopped());
  EXPECT_EQ(loading->passangerCounter, 1);
}

TEST_F(CarBays, WaterFailsHalfASecondLaterAndTheHeightZonesSwapTheCamera) {
  loadBays();
  enter("heightCube");
  EXPECT_FALSE(on("heightCube"));
  EXPECT_TRUE(on("heightCube2"));
  // The camera starts at 5, so 1 and then 2 come from the zones. A zone switches itself off and
  // the other on, which lets them alternate.
  EXPECT_FLOAT_EQ(rt().find("CarCam")->getComponent<VehicleFollowCamera>()->height, 1);
  enter("heightCube2");
  EXPECT_TRUE(on("heightCube"));
  EXPECT_FLOAT_EQ(rt().find("CarCam")->getComponent<VehicleFollowCamera>()->height, 2);
  enter("Parking");
  enter("bridgeWater");
  seconds(0.45f);
  EXPECT_FALSE(level.failed->activeSelf());
  seconds(0.1f);
  EXPECT_TRUE(level.failed->activeSelf());
}

}  // namespace
}  // namespace mw
