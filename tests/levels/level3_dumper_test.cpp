// Level 3's dumper once the excavator has loaded it: its pads, TIP / CLOSE button and the
// step-hint line go under the pause panel and the result dialogs, it stands still while its body
// turns, and the flag tells the player whether the dumper is on it, which way it is, and why a
// tip off it leaves the load in.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "driving/CarController.h"
#include "engine/core/settings_store.h"
#include "engine/physics/physics.h"
#include "engine/render/renderers.h"
#include "engine/runtime/runtime.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/StepHint.h"
#include "levelflow/TimeController.h"
#include "tasks/earthworks/TipSpot.h"
#include "tests/support/level_test.h"

namespace mw {
namespace {

class Level3Dumper : public test::LevelTest {
 protected:
  void SetUp() override {
    test::LevelTest::SetUp();
    world().settings().setInt("LevelOpen", 2);
    load(3);
    rt().step();
    rt().press("Mission/MD/LSB");
    rt().stepFrames(10);
  }
  /// DIG, then the frames until the loaded dumper is handed over.
  void handOver() {
    rt().press("ExcavatorHUD/Joystick");
    for (int i = 0; i < 60 * 60 && !handedOver(); ++i) rt().step();
    ASSERT_TRUE(handedOver());
  }
  bool handedOver() {
    GameObject* d = rt().find("Dumper");
    return d->activeInHierarchy() && d->getComponent<CarController>()->enabled() && shown("HandOver/Pads");
  }
  bool shown(const char* path) { return rt().find(path)->activeInHierarchy(); }
  void key(Key k, bool down) {
    InputEvent e{down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp};
    e.key = k;
    rt().pushInput(e);
  }
  vec3 dumperAt() { return rt().find("Dumper")->transform().position(); }
  static constexpr const char* kPanel[] = {"HandOver/Pads", "HandOver/DumperButton"};
  bool hintShown() { return rt().find(StepHint::kPath)->getComponent<StepHint>()->showing(); }
  const std::string& hint() { return rt().find(StepHint::kPath)->getComponent<StepHint>()->text(); }
  /// Puts the flag where the dumper stands, `right` and `ahead` of it, turned `turn` degrees
  /// from the dumper's heading: the dumper stays where the hand-over left it.
  void flagAt(float right, float ahead, float turn = 0) {
    const Transform& d = rt().find("Dumper")->transform();
    Transform& flag = rt().find("Markers/FinalDes")->transform();
    flag.setPosition(d.position() + right * d.right() + ahead * d.forward());
    flag.setRotation(d.rotation() * glm::angleAxis(glm::radians(turn), vec3(0, 1, 0)));
  }
  vec4 flagColour(const char* part) {
    return rt().find(std::string("Markers/FinalDes/") + part)->getComponent<MeshRenderer>()->material.color;
  }
  float bodyPitch() { return rt().find("Dumper/Back")->transform().localEulerAngles().x; }
};

TEST_F(Level3Dumper, ItsControlsGoUnderThePausePanelAndComeBack) {
  handOver();
  EXPECT_TRUE(hintShown());
  rt().press("controllers/pause");
  rt().stepFrames(2);
  ASSERT_TRUE(shown("Main Camera/Dialogs/Paused"));
  for (const char* part : kPanel) EXPECT_FALSE(shown(part)) << part;
  EXPECT_FALSE(hintShown());
  rt().press("Main Camera/Dialogs/Paused/Resume");
  rt().stepFrames(2);
  for (const char* part : kPanel) EXPECT_TRUE(shown(part)) << part;
  EXPECT_TRUE(hintShown());
  EXPECT_FALSE(shown("ExcavatorHUD")) << "the excavator's part of the panel stays put away";
}

TEST_F(Level3Dumper, APauseBeforeTheHandOverDoesNotBringThemEarly) {
  rt().press("controllers/pause");
  rt().stepFrames(2);
  EXPECT_FALSE(shown("ExcavatorHUD"));
  rt().press("Main Camera/Dialogs/Paused/Resume");
  rt().stepFrames(2);
  EXPECT_TRUE(shown("ExcavatorHUD/Joystick"));
  EXPECT_FALSE(shown("HandOver"));
}

TEST_F(Level3Dumper, ItsControlsGoUnderTheResultDialogs) {
  handOver();
  rt().find("Main Camera")->getComponent<GameDialogs>()->Dia_TimesUp();
  rt().stepFrames(2);
  for (const char* part : kPanel) EXPECT_FALSE(shown(part)) << part;
  EXPECT_FALSE(hintShown());
}

TEST_F(Level3Dumper, ItStandsStillWhileItsBodyTipsAndDrivesOnceItIsUp) {
  handOver();
  flagAt(0, 0);
  rt().stepFrames(30);
  rt().press("HandOver/DumperButton");  // TIP
  rt().step();
  const vec3 before = dumperAt();
  key(Key::W, true);
  rt().stepFrames(90);
  EXPECT_LT(glm::length(dumperAt() - before), 0.05f) << "gas held while the body turns";
  EXPECT_FALSE(TimeController::isDroping);
  rt().stepFrames(150);
  ASSERT_TRUE(TimeController::isDroping) << "the body is up and pouring";
  const vec3 up = dumperAt();
  rt().stepFrames(90);
  key(Key::W, false);
  EXPECT_GT(glm::length(dumperAt() - up), 0.3f) << "driving on while tipped spreads the mud";
}

// Where the flag is from the dumper: on it (within the ring, turned little enough that the mud
// falls onto the plot behind it), near (which way and how far), or away.
TEST_F(Level3Dumper, TheFlagTurnsGreenUnderTheDumperAndOtherwiseSaysWhichWayItIs) {
  handOver();
  const TipSpot& spot = *rt().find("Markers/FinalDes")->getComponent<TipSpot>();
  const vec4 ringBefore = flagColour("Ring");
  struct Case {
    float right, ahead, turn;
    const char* hint;
    bool green;
  };
  const Case cases[] = {
      {0, 0, 0, "On the flag: press TIP", true},
      {0, 1.7f, 0, "On the flag: press TIP", true},
      {1.2f, -1.2f, 0, "On the flag: press TIP", true},
      {0, 0, 35, "On the flag: press TIP", true},
      {0, 1.8f, 0, "Flag 2 m ahead: drive onto it", false},
      {0, -6, 0, "Flag 6 m behind: press R and back onto it", false},
      {-5, 8, 0, "Flag 9 m ahead on your left: drive onto it", false},
      {5, -8, 0, "Flag 9 m behind on your right: press R and back onto it", false},
      {0, 14.9f, 0, "Flag 15 m ahead: drive onto it", false},
      {0, 15.1f, 0, "Drive to the flag, stop on it and press TIP", false},
      {0, 0, 90, "Turn the dumper straight: its back to the yellow squares", false},
      {0, 0, 180, "Turn the dumper straight: its back to the yellow squares", false},
  };
  for (const Case& c : cases) {
    flagAt(c.right, c.ahead, c.turn);
    rt().step();
    const std::string at =
        std::to_string(c.right) + " right, " + std::to_string(c.ahead) + " ahead, turned " + std::to_string(c.turn);
    EXPECT_EQ(hint(), c.hint) << at;
    EXPECT_EQ(spot.place() == TipSpot::Place::On, c.green) << at;
    const vec4 post = flagColour("Post"), ring = flagColour("Ring");
    EXPECT_EQ(vec3(post), vec3(c.green ? spot.onColor : spot.offColor)) << at;
    EXPECT_EQ(vec3(ring), vec3(post)) << at;
    EXPECT_EQ(ring.a, ringBefore.a) << "the ring stays see-through";
  }
}

// The loaded dumper rolls on for metres: rolling onto the flag the line says to brake in time,
// rolling away from it to brake first, and in reverse it never asks for another R (which
// would put the dumper back in forward).
TEST_F(Level3Dumper, TheWayToTheFlagSaysToBrakeWhileRollingAndKnowsTheGear) {
  handOver();
  const TipSpot& spot = *rt().find("Markers/FinalDes")->getComponent<TipSpot>();
  GameObject& dumper = *rt().find("Dumper");
  auto& car = *dumper.getComponent<CarController>();
  auto& body = *dumper.getComponent<Rigidbody>();
  struct Case {
    float ahead, speed;  // metres to the flag, and metres per second along the dumper's forward
    bool forwardGear;
    const char* way;
  };
  const Case cases[] = {
      {6, 0, true, "Flag 6 m ahead: drive onto it"},
      {6, 0.5f, true, "Flag 6 m ahead: drive onto it"},
      {6, 2, true, "Flag 6 m ahead: drive onto it"},
      {6, 4, true, "Flag 6 m ahead: brake now (S) to stop on it"},
      {-6, -4, false, "Flag 6 m behind: brake now (S) to stop on it"},
      {-6, 4, true, "Flag 6 m behind: brake (S), it is rolling away"},
      {6, -2, false, "Flag 6 m ahead: brake (S), it is rolling away"},
      {-6, 0, true, "Flag 6 m behind: press R and back onto it"},
      {-6, 0, false, "Flag 6 m behind: back onto it"},
      {-6, -0.5f, false, "Flag 6 m behind: back onto it"},
      {6, 0, false, "Flag 6 m ahead: press R and drive onto it"},
  };
  for (const Case& c : cases) {
    flagAt(0, c.ahead);
    car.isForwardGear = c.forwardGear;
    body.setVelocity(c.speed * dumper.transform().forward());
    EXPECT_EQ(spot.wayToFlag(), c.way) << c.ahead << " m, " << c.speed << " m/s, forward " << c.forwardGear;
  }
}

// TIP off the flag: the body stays down and the line says why, then the way again. On the flag
// the line goes on through the whole tip; driven off while pouring, it says the mud misses.
TEST_F(Level3Dumper, ATipOffTheFlagLeavesTheLoadInAndSaysWhyAndATipOnItIsToldThroughout) {
  handOver();
  flagAt(0, 6);
  rt().stepFrames(2);
  rt().press("HandOver/DumperButton");  // TIP
  rt().stepFrames(2 * 60);
  EXPECT_EQ(hint(), "Not on the flag: the load stays in. Drive onto it, press TIP");
  EXPECT_FALSE(TimeController::isDroping);
  EXPECT_FALSE(shown("Dumper/Back/Pour"));
  EXPECT_EQ(bodyPitch(), 0) << "the body never rose";
  EXPECT_TRUE(shown("HandOver/DumperButton"));
  rt().stepFrames(90);
  EXPECT_EQ(hint(), "Flag 6 m ahead: drive onto it") << "the reason is told for a few seconds";

  rt().press("HandOver/DumperButton");
  rt().stepFrames(2);
  flagAt(0, 0);  // as if it drove on meanwhile: the reason goes once it is on the flag
  rt().step();
  EXPECT_EQ(hint(), "On the flag: press TIP");

  rt().press("HandOver/DumperButton");  // down, and up a frame later: the click
  rt().stepFrames(2);
  EXPECT_EQ(hint(), "Tipping...");
  for (int frame = 0; frame < 5 * 60 && !TimeController::isDroping; ++frame) {
    rt().step();
    ASSERT_TRUE(hintShown()) << "blank " << frame << " frames into the tip";
  }
  ASSERT_TRUE(TimeController::isDroping);
  EXPECT_EQ(hint(), "Unloading: stay on the flag until the plot is covered");

  flagAt(0, 4);
  rt().step();
  EXPECT_EQ(hint(), "The mud misses the plot: drive back onto the flag");
  rt().press("HandOver/DumperButton");  // CLOSE, off the flag too
  rt().stepFrames(2);
  EXPECT_EQ(hint(), "Closing the body...");
  for (int frame = 0; frame < 5 * 60 && TimeController::isDroping; ++frame) {
    rt().step();
    ASSERT_TRUE(hintShown()) << "blank " << frame << " frames into the close";
  }
  rt().step();
  EXPECT_FALSE(TimeController::isDroping);
  EXPECT_EQ(hint(), "Flag 4 m ahead: drive onto it");
}

}  // namespace
}  // namespace mw
