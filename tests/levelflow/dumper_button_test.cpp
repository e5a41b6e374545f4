// The dumper button of the level clock: tipping, a second press while tipping, closing.
#include "tests/support/level_flow_test.h"

namespace mw::test {
namespace {

// Builds a dumper from three bare objects and hands them to the clock. The door and the pour are
// children of the body and so move with it.
class DumperButtonTest : public LevelFlowTest {
 protected:
  void SetUp() override {
    LevelFlowTest::SetUp();
    load(3);
    World& w = world();
    back = w.createObject("DumperBack");
    door = w.createObject("dumperDoor", back);
    pour = w.createObject("conRoadParticle", back);
    pour->setActive(false);
    level.clock->DumperBack = back;
    level.clock->dumperDoor = door;
    level.clock->conRoadParticle = pour;
    joystick = level.joysticks[0];
    frames(1);
  }

  // Signed pitch in the object's own frame. Euler angles come back from 0 to 360, so a body tipped
  // to 328 reads as -32; being local, the door's value leaves out the turn of the body.
  float pitch(GameObject* o) {
    float x = o->transform().localEulerAngles().x;
    return x > 180 ? x - 360 : x;
  }
  // Calls the clock's handler directly, without going through a button on the screen.
  void press() { level.clock->dropMud(); }

  GameObject* back = nullptr;
  GameObject* door = nullptr;
  GameObject* pour = nullptr;
  GameObject* joystick = nullptr;
};

TEST_F(DumperButtonTest, TipsTheBodyThenTheDoorThenPoursWithTheJoystickHiddenMeanwhile) {
  press();
  EXPECT_FALSE(joystick->activeSelf()) << "hidden at the press";
  // The checks follow one timeline from the press: 1.4 s, then 3 s, then two frames more for the
  // pour.
  seconds(1.4f);
  EXPECT_LT(pitch(back), -1) << "the body turns first";
  EXPECT_NEAR(pitch(door), 0, 0.01f);
  seconds(1.6f);
  EXPECT_LT(pitch(door), -1);
  EXPECT_FALSE(pour->activeSelf());
  frames(2);
  EXPECT_TRUE(pour->activeSelf()) << "3 s after the press and a frame";
  // Hidden one frame plus 3.5 s in all.
  seconds(0.5f - 2 * kDt);
  EXPECT_FALSE(joystick->activeSelf());
  EXPECT_FALSE(TimeController::isDroping);
  // The wait so far adds up to 1.4 + 1.6 + 0.5 = 3.5 s, because the two frames above were taken
  // off. Two more frames step past the extra frame of hiding.
  frames(2);
  EXPECT_TRUE(joystick->activeSelf());
  EXPECT_TRUE(TimeController::isDroping);
  seconds(3);
  EXPECT_NEAR(pitch(back), -32, 0.05f);
  EXPECT_NEAR(pitch(door), -80, 0.05f);
}

TEST_F(DumperButtonTest, ASecondPressWhileTippingTipsAgainAndTheDumperEndsTipped) {
  press();
  seconds(1);
  press();
  EXPECT_FALSE(TimeController::isDroping) << "still tipping: the press tips again";
  // The second tip began 1 s after the first and takes 3.5 s and a frame, so after 3.6 s both have
  // ended.
  seconds(3.6f);
  EXPECT_TRUE(TimeController::isDroping);
  seconds(1);
  EXPECT_TRUE(TimeController::isDroping) << "the second tip ends tipped too";
  EXPECT_TRUE(joystick->activeSelf());
  EXPECT_TRUE(pour->activeSelf());
  seconds(4);
  EXPECT_NEAR(pitch(back), -32, 0.05f);
  EXPECT_NEAR(pitch(door), -80, 0.05f);
}

TEST_F(DumperButtonTest, APressWhenTippedStopsThePourAndCloses) {
  press();
  seconds(9);
  ASSERT_TRUE(TimeController::isDroping);
  press();
  EXPECT_FALSE(joystick->activeSelf());
  frames(1);
  EXPECT_FALSE(pour->activeSelf());
  // With the frame above this stays just short of 3.5 s, and the next 0.2 s goes past it. The flag
  // must fall between the two, not at the press.
  seconds(3.4f);
  EXPECT_TRUE(TimeController::isDroping) << "until the closing ends";
  seconds(0.2f);
  EXPECT_FALSE(TimeController::isDroping);
  EXPECT_TRUE(joystick->activeSelf());
  seconds(5);
  EXPECT_NEAR(pitch(back), 0, 0.05f);
  EXPECT_NEAR(pitch(door), 0, 0.05f);
}

}  // namespace
}  // namespace mw::test
