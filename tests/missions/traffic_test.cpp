/*
 * Tests the street traffic from two sides. First a mover follows its path points, waits for
 * certain tagged objects and stands still when it has no points. Then a bus with a number of lives
 * is knocked into cars, people and street objects, and the tests follow the lives, the halted
 * traffic and the delayed fail dialog. BusInTraffic builds on Traffic for loading and hands
 * contacts straight to the bus component, so no physical crash is needed.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/fx/particle_system.h"
#include "engine/packages/radar/RadarSystem.h"
#include "engine/input/input.h"
#include "engine/packages/car/car_physics_controller.h"
#include "engine/physics/physics.h"
#include "missions/CharterScript.h"
#include "missions/heicalcollision.h"
#include "tests/support/level_flow_test.h"

namespace mw {
namespace {

// A mover heading down +z from the origin to a point at z 30 and back, and an object ahead of
// it at z 8 with the given tag (a box it would drive into); "none" leaves the way clear.
std::string moverScene(const std::string& blockerTag, const std::string& points = R"({ "name": "P0", "transform": { "position": [0, 0.5, 30] } }, { "name": "P1", "transform": { "position": [0, 0.5, 0] } })") {
  // At speed 6 the mover covers 6 units a second, the figure behind the expected positions below.
  std::string s = R"(,
    { "name": "Path", "children": [ )" + points + R"( ] },
    { "name": "Mover", "transform": { "position": [0, 0.5, 0] },
      "components": [ { "type": "CharterScript", "speed": 6, "pathsGiven": "Path", "tag": 1, "frontoffSets": [0, 0, 1.5] } ] })";
  // The blocker's near face is at z 7.5, so a mover that ignores it is still short of it after one
  // second, at z 6.
  if (blockerTag != "none")
    s += R"(, { "name": "Blocker", "tag": ")" + blockerTag + R"(", "transform": { "position": [0, 0.5, 8] },
      "components": [ { "type": "BoxCollider", "size": [2, 2, 1] } ] })";
  return s;
}

class Traffic : public test::LevelFlowTest {
 protected:
  void loadWith(const std::string& objects) {
    extraObjects = objects;
    load(13);
    frames(1);
  }
  float z(const char* path) { return rt().find(path)->transform().position().z; }
};

TEST_F(Traffic, AMoverWaitsOnlyForWhatIsTaggedCarOrT2) {
  struct Case {
    const char* tag;
    bool waits;
  };
  // "cars" is in the list because it begins with "car": the tag has to match whole.
  for (Case c : {Case{"car", true}, Case{"t2", true}, Case{"cars", false}, Case{"civilian", false}}) {
    loadWith(moverScene(c.tag));
    seconds(1);
    // A waiting mover does not even set off, though the blocker is some 7 units away.
    if (c.waits) EXPECT_LT(z("Mover"), 0.05f) << c.tag;
    else EXPECT_NEAR(z("Mover"), 6, 0.3f) << c.tag;
  }
}

TEST_F(Traffic, AMoverDrivesOnOnceTheWayIsClearAndRunsItsPathAsALoop) {
  loadWith(moverScene("car"));
  seconds(1);
  // An inactive object no longer counts as being in the way.
  rt().find("Blocker")->setActive(false);
  seconds(1);
  EXPECT_NEAR(z("Mover"), 6, 0.3f);
  // Driving time is now 5.5 s, or 33 units: 30 out and about 3 back, which puts the mover near z
  // 27.
  seconds(4.5f);  // past the far point, facing back home
  EXPECT_LT(z("Mover"), 29.0f);
  EXPECT_LT(rt().find("Mover")->transform().forward().z, -0.99f);
  // Another 26.4 units bring the total to 59.4 of the 60 for a round trip, so the mover is just
  // short of home.
  seconds(4.4f);
  EXPECT_LT(z("Mover"), 1) << "back at the first point";
  // About 65 units in all, so it has passed home and is some 5 units out again.
  seconds(1);
  EXPECT_GT(z("Mover"), 2) << "and off again toward the far one";
}

TEST_F(Traffic, AMoverWithNoPointsStandsStillAndSaysSo) {
  loadWith(moverScene("none", ""));
  seconds(1);
  EXPECT_FLOAT_EQ(z("Mover"), 0);
  EXPECT_TRUE(logged("CharterScript on 'Mover': pathsGiven has no points; it stands still"));
}

// The bus with five lives, two traffic cars on their paths, a civilian and the ground.
std::string townScene(int lifeCount, int startTag = 1) {
  std::string lives;
  // All five icon paths are listed whatever lifeCount is, so a test can start with fewer lives
  // than icons.
  for (int i = 0; i < 5; ++i) lives += std::string(i ? ", " : "") + "\"Lives/life" + std::to_string(i) + "\"";
  // Each traffic car carries its script on the parent and its tagged box on a child named Body. A
  // knock therefore reports the child, and the bus has to find the car it belongs to.
  return R"(,
    { "name": "Lives", "children": [ { "name": "life0" }, { "name": "life1" }, { "name": "life2" }, { "name": "life3" }, { "name": "life4" } ] },
    { "name": "FailText", "components": [ { "type": "TextMesh", "text": "" } ] },
    { "name": "BusControls" }, { "name": "Tilt" }, { "name": "BusCam" },
    { "name": "Ground", "tag": "ground", "components": [ { "type": "BoxCollider", "size": [100, 1, 100] } ] },
    { "name": "Kerb", "tag": "parking", "components": [ { "type": "BoxCollider" } ] },
    { "name": "Cone", "components": [ { "type": "BoxCollider" } ] },
    { "name": "Paths", "children": [ { "name": "A", "children": [ { "name": "a0", "transform": { "position": [30, 0, 40] } } ] },
                                     { "name": "B", "children": [ { "name": "b0", "transform": { "position": [-30, 0, 40] } } ] } ] },
    { "name": "Traffic1", "transform": { "position": [10, 0, 20] }, "components": [ { "type": "CharterScript", "speed": 5, "pathsGiven": "Paths/A", "tag": 1 } ],
      "children": [ { "name": "Body", "tag": "cars", "components": [ { "type": "BoxCollider" } ] } ] },
    { "name": "Traffic2", "transform": { "position": [-10, 0, 20] }, "components": [ { "type": "CharterScript", "speed": 5, "pathsGiven": "Paths/B", "tag": 2 } ],
      "children": [ { "name": "Body", "tag": "cars", "components": [ { "type": "BoxCollider" } ] } ] },
    { "name": "Walker", "tag": "civilian", "transform": { "position": [0, 0, 20] },
      "components": [ { "type": "BoxCollider" }, { "type": "CharterScript", "speed": 1, "pathsGiven": "Paths/A" },
        { "type": "Animation", "clips": [ { "name": "death", "length": 1, "tracks": [] } ] } ] },
    { "name": "Bus", "transform": { "position": [0, 0, -20] },
      "components": [ { "type": "Rigidbody", "useGravity": false }, { "type": "BoxCollider" }, { "type": "RadarSystem" },
        { "type": "heicalcollision", "playerLife": [)" + lives + R"(], "lifeCount": )" + std::to_string(lifeCount) +
         R"(, "tag": )" + std::to_string(startTag) + R"(, "traficCars": ["Traffic1", "Traffic2"], "levelFailText": "FailText:TextMesh",
          "carcontrol": "BusControls", "cartitlecontrolbutton": "Tilt", "carcamera": "BusCam" } ] })";
}

class BusInTraffic : public Traffic {
 protected:
  // Fetches the bus after loading, as each load builds a new scene.
  void loadTown(int lifeCount, int startTag = 1) {
    loadWith(townScene(lifeCount, startTag));
    bus = rt().find("Bus")->getComponent<heicalcollision>();
  }
  /// The bus runs into `path` (one contact: it begins and ends).
  void knock(const char* path) {
    GameObject* o = rt().find(path);
    // The contact is filled in by hand with just the object and its collider, so the tests choose
    // what is hit and when.
    Collision c;
    c.gameObject = o;
    c.collider = o->getComponent<Collider>();
    bus->onCollisionEnter(c);
    // The exit has to follow: while the bus is still touching something, a further knock does not
    // count.
    bus->onCollisionExit(c);
  }
  bool on(const char* path) { return rt().find(path)->activeSelf(); }
  // Tells whether the script is enabled, not whether the car has changed position.
  bool moving(const char* path) { return rt().find(path)->getComponent<CharterScript>()->enabled(); }
  heicalcollision* bus = nullptr;
};

TEST_F(BusInTraffic, EveryCountedKnockCostsALifeWhicheverTrafficCarWasHitLast) {
  loadTown(3);
  // Only the increase is compared, so it does not matter where the count starts.
  const int buzzes = input().vibrationCount();
  // The icon hidden is the one at the new count: going from 3 to 2 hides life2, and the next knock
  // hides life1.
  knock("Traffic2/Body");  // the last car hit is now number 2
  knock("Cone");
  EXPECT_EQ(bus->lifeCount, 1);
  EXPECT_FALSE(on("Lives/life2"));
  EXPECT_FALSE(on("Lives/life1"));
  EXPECT_TRUE(on("Lives/life0"));
  EXPECT_EQ(input().vibrationCount(), buzzes + 2);
  EXPECT_TRUE(logged("Bus Takra with Cone Bodyjjjcars"));
  EXPECT_TRUE(logged("trafic car collided2"));
  knock("Ground");
  knock("Kerb");
  EXPECT_EQ(bus->lifeCount, 1) << "the ground and the kerbs cost nothing";
  EXPECT_EQ(input().vibrationCount(), buzzes + 2);
}

TEST_F(BusInTraffic, TheThirdKnockOfThreeLivesFailsTheLevelAFter4Point02Seconds) {
  loadTown(3);
  knock("Cone");
  knock("Cone");
  // The third contact is sent without its exit, so isCollided can be seen still set.
  Collision c;
  c.gameObject = rt().find("Cone");
  bus->onCollisionEnter(c);  // still touching: the next knock would not count yet
  EXPECT_FALSE(on("Lives/life0"));
  EXPECT_TRUE(bus->isCollided);
  EXPECT_FALSE(rt().find("controllers/pause")->getComponent<BoxCollider>()->enabled()) << "the pause stops answering";
  // The shutdown comes in steps: the controls and radar are off a frame later, the camera and the
  // body's motion about 0.02 s after that.
  frames(1);
  EXPECT_FALSE(on("BusControls"));
  EXPECT_FALSE(on("Tilt"));
  EXPECT_FALSE(rt().find("Bus")->getComponent<RadarSystem>()->enabled());
  seconds(0.02f);
  EXPECT_FALSE(on("BusCam"));
  EXPECT_TRUE(rt().find("Bus")->getComponent<Rigidbody>()->isKinematic());
  // Roughly 3.94 s have passed here and 4.09 s after the next wait, one on each side of 4.02 s.
  seconds(3.9f);
  EXPECT_FALSE(level.failed->activeSelf());
  seconds(0.15f);
  EXPECT_TRUE(level.failed->activeSelf());
  EXPECT_EQ(world().time().timeScale, 0);
  EXPECT_TRUE(logged("Bhai g dobara start karo"));
}

TEST_F(BusInTraffic, RunningOverACivilianFailsTheLevelWithLivesLeft) {
  loadTown(5);
  knock("Walker");
  EXPECT_EQ(rt().find("FailText")->getComponent<TextMesh>()->text, "You have killed a Civilian");
  EXPECT_FALSE(moving("Walker"));
  EXPECT_FALSE(rt().find("Walker")->getComponent<BoxCollider>()->enabled());
  EXPECT_TRUE(rt().find("Walker")->getComponent<Animation>()->isPlaying("death"));
  // The fail comes after 4 s and by 4.1 s, as it does when the lives run out.
  seconds(4);
  EXPECT_FALSE(level.failed->activeSelf());
  seconds(0.1f);
  EXPECT_TRUE(level.failed->activeSelf());
  // The civilian costs one life like other knocks, so four are left and the fail cannot come from
  // running out.
  EXPECT_EQ(bus->lifeCount, 4);
}

TEST_F(BusInTraffic, AParkedBusNobodyDrivesYetTakesNoKnockNorRunsAnyoneOver) {
  loadTown(5);
  // The town's bus has no such controller, and knocks count in the other tests. Only a controller
  // that is there with canControl off holds them back.
  auto* car = rt().find("Bus")->addComponent<CarPhysicsController>();
  car->canControl = false;
  knock("Walker");
  knock("Cone");
  EXPECT_EQ(bus->lifeCount, 5);
  EXPECT_EQ(rt().find("FailText")->getComponent<TextMesh>()->text, "");
  EXPECT_TRUE(moving("Walker"));
  // Handing over control is enough for the same cone to cost a life.
  car->canControl = true;
  knock("Cone");
  EXPECT_EQ(bus->lifeCount, 4);
}

TEST_F(BusInTraffic, AHitTrafficCarStandsThreeSecondsEvenWhenAnotherIsHitMeanwhile) {
  loadTown(5);
  knock("Traffic1/Body");
  // The cars are hit at 0 s and 1 s, so they are due to drive on at 3 s and 4 s. The checks fall
  // at 2.9 s, 3.1 s and 4.1 s.
  seconds(1);
  knock("Traffic2/Body");
  EXPECT_FALSE(moving("Traffic1"));
  EXPECT_FALSE(moving("Traffic2"));
  // Compared again later, which shows that the car truly stands and not just that its script is
  // off.
  const vec3 stood = rt().find("Traffic1")->transform().position();
  seconds(1.9f);
  EXPECT_FALSE(moving("Traffic1"));
  EXPECT_EQ(rt().find("Traffic1")->transform().position(), stood);
  seconds(0.2f);
  EXPECT_TRUE(moving("Traffic1")) << "the first car drives on, though the second was hit last";
  EXPECT_FALSE(moving("Traffic2"));
  seconds(1);
  EXPECT_TRUE(moving("Traffic2"));
}

TEST_F(BusInTraffic, MissingLifeIconsAndPauseAreSkippedAndTheFailStillComes) {
  loadWith(townScene(1));
  // An inactive object is not found by its tag, which brings about the second logged line.
  rt().find("controllers/pause")->setActive(false);
  bus = rt().find("Bus")->getComponent<heicalcollision>();
  // One life and no icons: the knock takes the count to 0 and looks for icon 0 in an empty list.
  bus->playerLife.clear();
  knock("Cone");
  EXPECT_TRUE(loggedContaining("heicalcollision on 'Bus': no life icon 0 of 0 to hide; skipped"));
  EXPECT_TRUE(loggedContaining("no object tagged \"pause\" to stop; skipped"));
  // Past the 4.02 s delay, so the two skipped steps have not held up the fail.
  seconds(4.1f);
  EXPECT_TRUE(level.failed->activeSelf());
}

}  // namespace
}  // namespace mw
