/*
 * Drives the car of the sample scene by pedals, keys, tilt, steering wheel and fingers, and checks
 * what the controller, the wheels and the shared flags make of it. The tests push input events
 * into the runtime, step some frames and then read the result. The pedals share their state
 * through car::rotate and car::speed2, while control-mode requests arrive as static flags of
 * TimeController, which the controller clears once it takes them. These statics do not belong to
 * the scene, so the order of setting, stepping and checking matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "levelflow/TimeController.h"
#include "tests/engine_packages_car/car_sample.h"

namespace mw {
namespace {

using test::CarSample;
using test::CarSampleOnAndroid;

// Lines logged since the last clear, in order, that are one of `wanted`.
std::vector<std::string> linesAmong(std::initializer_list<const char*> wanted) {
  // Whole lines are compared and the log's order is kept, so a test can check a sequence without
  // being disturbed by other messages.
  std::vector<std::string> out;
  for (const std::string& l : Log::recent())
    for (const char* w : wanted)
      if (l == w) out.push_back(l);
  return out;
}

TEST_F(CarSample, GasPressDrivesOnTheBrakePressStopsThenBacksOut) {
  mouse(true, "gas");
  frames(120);
  EXPECT_GT(position().z, 4) << "two seconds on the gas";
  EXPECT_GT(car().forwardSpeedKmh(), 10);
  EXPECT_NEAR(car::speed2, glm::length(body().velocity()) * 3, 0.5f);
  EXPECT_TRUE(car::rotate);
  EXPECT_TRUE(Log::contains("Entered...."));

  // There is one mouse, so the gas has to be let go before the brake can be pressed.
  mouse(false, "gas");
  mouse(true, "brake");
  int toStop = 0;
  // The cap of 300 frames ends the loop if the car never slows; the check after it wants fewer
  // than 90, a second and a half.
  while (car().forwardSpeedKmh() > 0.5f && toStop < 300) {
    frames(1);
    ++toStop;
  }
  EXPECT_LT(toStop, 90) << "the brake stops the car";

  frames(120);  // the brake held at a standstill: reverse, the way out of a stuck spot
  EXPECT_TRUE(car().reversing());
  EXPECT_LT(car().forwardSpeedKmh(), -3);
  EXPECT_EQ(wheel("RL").brakeTorque, 0) << "backing up, the brake pedal drives";
}

TEST_F(CarSample, KeysDriveSteerAndPullTheHandbrake) {
  key(Key::W, true);
  frames(90);
  EXPECT_GT(position().z, 2);
  key(Key::D, true);
  frames(20);
  EXPECT_GT(wheel("FL").steerAngle, 10) << "D steers right";
  EXPECT_EQ(wheel("RL").steerAngle, 0) << "only the front wheels steer";
  key(Key::D, false);
  key(Key::W, false);

  key(Key::Space, true);
  frames(1);
  EXPECT_EQ(wheel("RL").brakeTorque, car().handbrakeTorque);
  EXPECT_EQ(wheel("RR").brakeTorque, car().handbrakeTorque);
  EXPECT_EQ(wheel("FL").brakeTorque, 0) << "the handbrake holds the rear wheels";
  // Two seconds bring the car to rest, which the S key below relies on to back up at once.
  frames(120);
  EXPECT_LT(glm::length(body().velocity()), 0.5f);
  key(Key::Space, false);

  key(Key::S, true);
  frames(90);
  EXPECT_LT(car().forwardSpeedKmh(), -3) << "S at a standstill backs up";
  key(Key::S, false);

  TimeController::isGamePaused = true;
  key(Key::W, true);
  frames(2);
  EXPECT_EQ(car().gasInput(), 0) << "a paused level holds the driver's input";
}

TEST_F(CarSample, AHiddenButtonTakesNoPress) {
  GameObject* gas = rt().find("Controls/gas");
  // Only the image is switched off. The object stays in the scene, so the press can still be aimed
  // at its place on the screen.
  gas->getComponent<Image>()->setEnabled(false);
  mouse(true, "gas");
  frames(60);
  EXPECT_EQ(car().gasInput(), 0);
  EXPECT_LT(std::abs(position().z), 0.1f);
  EXPECT_FALSE(Log::contains("Entered...."));
  EXPECT_TRUE(Log::contains("Out...."));

  // The mouse has not been lifted since the press above, so no new event is needed for the button
  // to count as pressed.
  gas->getComponent<Image>()->setEnabled(true);
  frames(1);
  EXPECT_EQ(car().gasInput(), 1) << "shown again, the held press counts";
}

TEST_F(CarSample, TiltSteersOnlyInTiltMode) {
  InputEvent tilt{InputEvent::Kind::Tilt};
  tilt.tilt = vec3(0.25f, 0, 0);
  rt().pushInput(tilt);
  frames(30);
  EXPECT_EQ(car().steerInput(), 0) << "the buttons mode ignores the tilt";

  // No second tilt event follows: the last one pushed stays in force and counts once the mode is
  // on. Full lock comes at a tilt of 0.5, so 0.25 gives a steer input of 0.5.
  car().steerByAccelerometer = true;
  frames(30);
  EXPECT_NEAR(car().steerInput(), 0.5f, 1e-4f) << "half the tilt for full lock";
  EXPECT_GT(wheel("FL").steerAngle, 0);

  key(Key::W, true);
  frames(120);
  EXPECT_GT(position().x, 0.5f) << "tilted right, the car turns right";
}

TEST_F(CarSample, TheSteeringWheelTurnsWithTheDragAndRunsBack) {
  car().steerByWheel = true;
  const vec2 c = car().steeringWheel.screenCentre(rt().world());
  const float r = car().steeringWheel.screenRadius(rt().world());
  InputEvent down{InputEvent::Kind::MouseDown};
  down.position = c + vec2(0, r * 0.8f);  // the top of the wheel (bottom-up pixels)
  rt().pushInput(down);
  // The press gets a frame of its own, so that the drag is measured from the top of the wheel.
  frames(1);
  InputEvent move{InputEvent::Kind::MouseMove};
  move.position = c + vec2(r * 0.8f, 0);  // a quarter turn clockwise
  rt().pushInput(move);
  frames(40);
  // From the top to the right-hand side is 90 degrees clockwise, which gives half of the full
  // steer input.
  EXPECT_NEAR(car().steeringWheel.angle(), 90, 1);
  EXPECT_NEAR(car().steerInput(), 0.5f, 1e-3f);

  InputEvent up{InputEvent::Kind::MouseUp};
  up.position = move.position;
  rt().pushInput(up);
  frames(30);
  EXPECT_EQ(car().steeringWheel.angle(), 0);
  EXPECT_EQ(car().steerInput(), 0);
}

TEST_F(CarSample, ControlModeRequestsSwitchTheSteeringAndLog) {
  struct Case {
    const char* request;
    bool accelBefore, wheelBefore;
    std::vector<std::string> lines;
    bool accelAfter, wheelAfter;
  };
  // A request sets its own mode and clears the other, whatever was on before. In these cases
  // "sdsd" follows "tilt" and "button" when the tilt mode was already on, but does not follow
  // "steer" even then.
  const Case cases[] = {
      {"tilt", false, true, {"tilt"}, true, false},
      {"tilt", true, false, {"tilt", "sdsd"}, true, false},
      {"button", true, true, {"button", "sdsd"}, false, false},
      {"steer", true, false, {"steer"}, false, true},
      {"steer", false, true, {"steer"}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    car().steerByAccelerometer = c.accelBefore;
    car().steerByWheel = c.wheelBefore;
    std::string r = c.request;
    (r == "tilt" ? TimeController::controlltilt : r == "button" ? TimeController::controllbutton : TimeController::controllsteer) = true;
    // Cleared after the request is set and before the frame, so the lines compared come from this
    // one frame.
    Log::clear();
    frames(1);
    EXPECT_EQ(linesAmong({"tilt", "sdsd", "button", "steer"}), c.lines);
    EXPECT_EQ(car().steerByAccelerometer, c.accelAfter);
    EXPECT_EQ(car().steerByWheel, c.wheelAfter);
    EXPECT_FALSE(TimeController::controlltilt || TimeController::controllbutton || TimeController::controllsteer);
  }
}

TEST_F(CarSample, ARequestNothingTakesWaitsForTheNextLevelStart) {
  struct Off {
    const char* what;
    bool CarPhysicsController::*option;
  };
  for (Off off : {Off{"can control", &CarPhysicsController::canControl},
                  Off{"on-screen controls", &CarPhysicsController::onScreenControls},
                  Off{"mobile controls", &CarPhysicsController::mobileControls}}) {
    SCOPED_TRACE(off.what);
    car().*off.option = false;
    TimeController::controllsteer = true;
    frames(3);
    EXPECT_TRUE(TimeController::controllsteer);
    EXPECT_FALSE(car().steerByWheel);
    car().*off.option = true;
    frames(1);
    EXPECT_FALSE(TimeController::controllsteer) << "taken once the controller accepts it";
    // The request just taken has turned the wheel mode on, and the next round expects it to be
    // off.
    car().steerByWheel = false;
  }

  // With control off the controller leaves the request alone, so when the flag drops further down
  // it was the level's clock that cleared it, and the tilt mode stays off.
  car().canControl = false;
  TimeController::controlltilt = true;
  frames(2);
  ASSERT_TRUE(TimeController::controlltilt);
  // A level starts: its clock clears the requests.
  GameObject* clock = rt().world().createObject("Clock");
  auto* tc = clock->addComponent<TimeController>();
  for (auto [ref, name] : {std::pair{&tc->gas, "gas"}, {&tc->brake, "brake"}, {&tc->handbrake, "handbrake"},
                           {&tc->left, "left"}, {&tc->right, "right"}})
    *ref = rt().find(std::string("Controls/") + name);
  frames(1);
  tc->setEnabled(false);
  EXPECT_FALSE(TimeController::controlltilt);
  EXPECT_FALSE(car().steerByAccelerometer);
}

TEST_F(CarSampleOnAndroid, FingersDriveAndTheLaterPedalDecidesTheFlag) {
  // SetUp has already run a frame, and any pedal lines from it would mix with those compared
  // below.
  Log::clear();
  finger(0, true, "gas");
  frames(1);
  // Gas pressed and the brake not, at a standstill: the brake runs after the gas and clears it.
  EXPECT_EQ(linesAmong({"Entered....", "Out...."}), (std::vector<std::string>{"Entered....", "Out...."}));
  EXPECT_FALSE(car::rotate);
  EXPECT_EQ(car().gasInput(), 1);

  frames(60);
  EXPECT_GT(car::speed2, 1);
  EXPECT_TRUE(car::rotate) << "rolling, the idle brake leaves the flag to the gas";
  EXPECT_GT(position().z, 0.5f);

  finger(1, true, "left");
  frames(30);
  EXPECT_LT(wheel("FL").steerAngle, -5) << "a second finger on left steers while the first holds the gas";
  finger(0, false, "gas");
  finger(1, false, "left");
  frames(1);
  EXPECT_EQ(car().gasInput(), 0);
}

TEST_F(CarSampleOnAndroid, LeftAndRightShowOnlyInTheirOwnModeAndWhatTheGameHidStaysHidden) {
  auto shown = [&](const char* name) { return rt().find(std::string("Controls/") + name)->getComponent<Image>()->enabled(); };
  frames(1);
  ASSERT_TRUE(shown("left") && shown("right"));
  for (bool tilt : {false, true}) {
    SCOPED_TRACE(tilt ? "tilt" : "wheel");
    (tilt ? car().steerByAccelerometer : car().steerByWheel) = true;
    frames(1);
    EXPECT_FALSE(shown("left") || shown("right")) << "the wheel is drawn where they sit";
    (tilt ? car().steerByAccelerometer : car().steerByWheel) = false;
    frames(1);
    EXPECT_TRUE(shown("left") && shown("right"));
  }

  // Shown again by the game under the wheel (a driver boarding): put away once more.
  car().steerByWheel = true;
  frames(1);
  rt().find("Controls/left")->getComponent<Image>()->setEnabled(true);
  frames(1);
  EXPECT_FALSE(shown("left"));

  // Hidden by the game itself: the button mode does not bring them back.
  car().steerByWheel = false;
  frames(1);
  for (const char* name : {"left", "right"}) rt().find(std::string("Controls/") + name)->getComponent<Image>()->setEnabled(false);
  // The buttons are already hidden when the wheel mode begins, so leaving it must not bring back
  // what the controller did not put away itself.
  car().steerByWheel = true;
  frames(1);
  car().steerByWheel = false;
  frames(1);
  EXPECT_FALSE(shown("left") || shown("right"));
}

}  // namespace
}  // namespace mw
