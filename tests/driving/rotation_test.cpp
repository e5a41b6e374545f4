/*
 * Turns the steering wheel by drag calls, keys, touches and direct writes to `total`, and checks
 * the angle, the steer passed to the car and the run back to the centre. Steer is the total
 * divided by 18. Letting go raises isMouseUp, and the following frames bring the total to 0 and
 * lower it again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ui.h"
#include "levelflow/TimeController.h"
#include "rig.h"

namespace mw::test {
namespace {

// Builds a new world for each use, so a test starts with the wheel at 0. The pointers belong to
// the runtime held here.
struct WheelFixture {
  explicit WheelFixture(int platform = kPlatformDesktop) : rt(makeRuntime(platform)) {
    rt->step();
    wheel = rt->find("Car")->getComponent<Rotation>();
    car = rt->find("Car")->getComponent<CarController>();
  }
  /// A point on a circle round the wheel centre at `degrees` (counter-clockwise from +x).
  vec2 pointAt(float degrees) const {
    float r = degrees * kDeg2Rad;
    return wheel->centre() + 40.0f * vec2(std::cos(r), std::sin(r));
  }
  std::unique_ptr<Runtime> rt;
  Rotation* wheel = nullptr;
  CarController* car = nullptr;
};

// Both angles are cut to whole degrees before they are subtracted: -10.7 to -20.2 becomes -10 to
// -20 and turns 10, not 9.5, while 45.9 to 45.2 is 45 both times and turns nothing.
TEST(Rotation, DragTurnsByTheChangeOfWholeDegrees) {
  struct Case {
    float from, to, turn;
  };
  // Clockwise (falling angle) is positive; crossing the horizontal through the centre, or an
  // angle that truncates to 0, turns nothing.
  const Case cases[] = {
      {-10.5f, -20.5f, 10}, {-20.5f, -10.5f, -10}, {20.5f, 10.5f, 10},   {10.5f, 20.5f, -10},
      {-10.7f, -20.2f, 10}, {10.5f, -10.5f, 0},    {-10.5f, 10.5f, 0},   {170.5f, -170.5f, 0},
      {0.5f, 30.5f, 0},     {30.5f, 0.5f, 0},      {45.9f, 45.2f, 0}};
  for (const Case& c : cases) {
    WheelFixture f;
    f.wheel->OnDown(f.pointAt(c.from));
    f.wheel->OnDrag(f.pointAt(c.to));  // the wheel trails the finger by one step
    EXPECT_FLOAT_EQ(f.wheel->total, 0) << c.from << " -> " << c.to;
    // The same point again: the first drag only stored it, and this one applies the change.
    f.wheel->OnDrag(f.pointAt(c.to));
    EXPECT_FLOAT_EQ(f.wheel->total, c.turn) << c.from << " -> " << c.to;
    if (c.turn != 0) {
      EXPECT_FLOAT_EQ(f.car->steer, c.turn / 18) << c.from << " -> " << c.to;
    }
  }
}

TEST(Rotation, SteerIsTotalOverDivider) {
  WheelFixture f;
  for (float total : {270.0f, -90.0f}) {
    // Starting at 260 and -100, the step ends at 270 and -90, for a steer of 15 and -5. The first
    // lands exactly on the limit and must not be cut.
    f.wheel->total = total - 10;  // one clockwise step of 10 degrees from here brings it to `total`
    f.wheel->OnDown(f.pointAt(-20.5f));
    f.wheel->OnDrag(f.pointAt(-30.5f));
    f.wheel->OnDrag(f.pointAt(-30.5f));
    EXPECT_FLOAT_EQ(f.car->steer, total / 18);
  }
}

// The limit is applied in two places: a drag that does not move still cuts 300 to 270, and a plain
// frame with no drag brings -400 to -270.
TEST(Rotation, TotalIsLimitedTo270AtDragAndInTheGuiPass) {
  WheelFixture f;
  f.wheel->total = 300;
  f.wheel->OnDown(f.pointAt(-20.5f));
  f.wheel->OnDrag(f.pointAt(-20.5f));
  EXPECT_FLOAT_EQ(f.wheel->total, 270);

  f.wheel->total = -400;
  f.rt->step();
  EXPECT_FLOAT_EQ(f.wheel->total, -270);
}

TEST(Rotation, KeyboardAxisTurnsOnTheDesktop) {
  WheelFixture f;
  InputEvent down{InputEvent::Kind::KeyDown};
  down.key = Key::Right;
  f.rt->pushInput(down);
  f.rt->stepFrames(60);
  EXPECT_GT(f.wheel->total, 100);
  EXPECT_LE(f.wheel->total, 270);  // the GUI pass keeps it in range...
  // One key step may pass the limit by up to 8 before the total is cut, so steer can reach 278 /
  // 18, about 15.4, instead of 15.
  EXPECT_LE(f.car->steer, (270 + 8) / 18.0f);  // ...after the key step has written the steer
  EXPECT_GE(f.car->steer, f.wheel->total / 18);
  EXPECT_FALSE(f.wheel->isMouseUp);
}

TEST(Rotation, ReturnsToCentreByAStepThatFollowsScreenWidth) {
  for (int width : {800, 1600}) {
    WheelFixture f;
    f.rt->world().setScreenSize(width, 480 * width / 800);
    f.wheel->total = 100;
    f.wheel->OnUp();
    f.rt->step();
    // At width 800 the step is 14 and leaves 86; at 1600 it is 28 and leaves 72.
    EXPECT_FLOAT_EQ(f.wheel->total, 100 - 14.0f * float(width) / 800) << width;
    // Ten frames are more than either width needs (7 and 3), and the last step must stop at 0
    // rather than swing past it.
    f.rt->stepFrames(10);
    EXPECT_FLOAT_EQ(f.wheel->total, 0) << width;
    EXPECT_FALSE(f.wheel->isMouseUp);
    EXPECT_FLOAT_EQ(f.car->steer, 0);
  }
}

// Release follows the finger that pressed, not where it is: moving far off the wheel keeps the
// hold, and lifting it out there still lets go.
TEST(Rotation, FingerOutsideTheWheelDoesNotReleaseIt) {
  WheelFixture f(kPlatformAndroid);
  InputEvent began{InputEvent::Kind::TouchBegan};
  began.position = f.pointAt(-20);
  f.rt->pushInput(began);
  f.rt->step();
  EXPECT_FALSE(f.wheel->isMouseUp);
  InputEvent moved{InputEvent::Kind::TouchMoved};
  moved.position = vec2(700, 400);  // far outside the touch area
  f.rt->pushInput(moved);
  f.rt->step();
  EXPECT_FALSE(f.wheel->isMouseUp);
  InputEvent ended{InputEvent::Kind::TouchEnded};
  ended.position = moved.position;
  f.rt->pushInput(ended);
  f.rt->step();
  EXPECT_TRUE(f.wheel->isMouseUp) << "the finger that pressed it let go";
}

TEST(Rotation, DrawnRotatedAtDepthTwoExceptWhilePaused) {
  WheelFixture f;
  f.wheel->total = 45;
  f.rt->step();
  // Gives nullptr when the wheel was not drawn. The cast is there because both returns of the
  // lambda must have the same type.
  auto drawn = [] {
    for (const auto& d : Gui::drawnThisFrame())
      if (d.texture == "steering") return &d;
    return static_cast<const Gui::DrawCall*>(nullptr);
  };
  const Gui::DrawCall* d = drawn();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->depth, 2);
  EXPECT_FLOAT_EQ(d->rotation, 45);
  EXPECT_FLOAT_EQ(d->pivot.x, f.wheel->stx + f.wheel->steeringRect.width / 2);
  EXPECT_FLOAT_EQ(d->pivot.y, f.wheel->sty + f.wheel->steeringRect.height / 2);
  // 256 px picture: 156 x 156 at the reference width.
  EXPECT_FLOAT_EQ(d->rect.width, 156);
  EXPECT_FLOAT_EQ(d->rect.height, 156);

  // This flag hides the wheel but leaves its input running. It is static, so it has to be lowered
  // again at the end or later tests would start paused.
  TimeController::isGamePaused = true;
  InputEvent down{InputEvent::Kind::KeyDown};
  down.key = Key::Left;
  f.rt->pushInput(down);
  f.rt->stepFrames(10);
  EXPECT_EQ(drawn(), nullptr);
  EXPECT_LT(f.wheel->total, 45) << "input goes on while paused";
  TimeController::isGamePaused = false;
}

TEST(Rotation, PauseStopsInputAndReturn) {
  WheelFixture f;
  f.wheel->total = 100;
  f.wheel->OnUp();
  // Pausing the wheel itself goes further than the game's flag: the run back that OnUp asked for
  // is held, and the total stays at 100.
  f.wheel->Pause(true);
  f.rt->stepFrames(3);
  EXPECT_FLOAT_EQ(f.wheel->total, 100);
}

}  // namespace
}  // namespace mw::test
