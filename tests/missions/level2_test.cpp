/*
 * Drives a truck into its destination trigger and checks that it is stopped, its buttons and gauge
 * are hidden and the success dialog follows two seconds later. The fixture loads level 11 with the
 * scene in kTruck, and the test sets the speed once and then lets time run.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "missions/Level2.h"
#include "tests/support/level_flow_test.h"

namespace mw {
namespace {

// The loaded truck rolling at the destination, with a stray trigger on the way.
const char* kTruck = R"(,
  { "name": "Stray", "transform": { "position": [0, 1, 4] }, "components": [ { "type": "BoxCollider", "isTrigger": true } ] },
  { "name": "truckDesCube", "transform": { "position": [0, 1, 10] }, "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [4, 2, 2] } ] },
  { "name": "Gauge", "active": false },
  { "name": "Truck", "transform": { "position": [0, 1, 0] },
    "components": [ { "type": "Rigidbody", "mass": 1000, "useGravity": false }, { "type": "BoxCollider", "size": [2, 1, 4] },
      { "type": "Level2", "gas": "controllers/Controls/Pedals/gas", "brake": "controllers/Controls/Pedals/brake",
        "handbrake": "controllers/Controls/Pedals/handbrake", "right": "controllers/Controls/Pedals/right",
        "left": "controllers/Controls/Pedals/left", "rpm": "Gauge" } ] })";

class Level2Goal : public test::LevelFlowTest {
 protected:
  void SetUp() override {
    test::LevelFlowTest::SetUp();
    extraObjects = kTruck;
    load(11);
    frames(1);
  }
  Rigidbody& truck() { return rt().find("Truck")->require<Rigidbody>(); }
};

TEST_F(Level2Goal, TheDestinationStopsTheTruckHidesItsButtonsAndWinsTwoSecondsLater) {
  for (GameObject* pad : level.pads) EXPECT_TRUE(test::imageOn(pad)) << "shown at creation: " << pad->name;
  EXPECT_TRUE(rt().find("Gauge")->activeSelf());

  truck().setVelocity(vec3(0, 0, 5));
  // At 5 units a second the truck is now at z 4, inside the stray trigger, with its nose at 6,
  // short of the destination's near face at 9.
  seconds(0.8f);
  EXPECT_TRUE(rt().find("Stray")->activeSelf()) << "another trigger is passed by";
  EXPECT_FALSE(truck().isKinematic());
  // The nose meets the destination at 1.4 s, so the win is due at 3.4 s: not yet here at 2.0 s,
  // but past at 4.0 s after the next wait.
  seconds(1.2f);
  EXPECT_FALSE(rt().find("truckDesCube")->activeSelf());
  EXPECT_TRUE(truck().isKinematic());
  for (GameObject* pad : level.pads) EXPECT_FALSE(test::imageOn(pad)) << pad->name;
  EXPECT_FALSE(rt().find("Gauge")->activeSelf());
  EXPECT_FALSE(level.success->activeSelf());
  seconds(2);
  EXPECT_TRUE(level.success->activeSelf());
}

}  // namespace
}  // namespace mw
