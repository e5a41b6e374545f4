/*
 * Drives a car scene through the runtime and checks what CarController makes of pads, stored
 * settings, messages and pauses: wheel torques, steer angle, gear, engine pitch and log lines.
 * Most tests build a Fixture, push input events at a pad's screen position and then step the
 * runtime, because queued input takes effect in a frame that follows. Tests that store settings
 * before the car is created, or expect the scene load to fail, build their own Runtime instead.
 * The pedal latches apply_gas and apply_brakes are static members, as are the TimeController
 * flags, so they belong to the process and not to one car.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/render/renderers.h"
#include "levelflow/TimeController.h"
#include "rig.h"

namespace mw::test {
namespace {

// Owns one running car scene. The car pointer is borrowed from rt, so it is valid only while the
// fixture's runtime and scene live.
struct Fixture {
  explicit Fixture(int platform, const std::string& scene = kCarScene) : rt(makeRuntime(platform, scene)) {
    rt->step();  // creation calls: pads placed, settings read
    car = rt->find("Car")->getComponent<CarController>();
  }
  // Asks the runtime where the pad is now, so tests keep working if the layout moves. A pad that
  // can't be found or projected fails the test with the reason in why.
  vec2 at(const char* pad) {
    vec2 p;
    std::string why;
    EXPECT_TRUE(rt->screenPosition(std::string("Pads/") + pad, p, why)) << why;
    return p;
  }
  // Queues the event without stepping; the caller decides in which frame it lands. The finger
  // number must match between a press and its lift.
  void touch(InputEvent::Kind kind, const char* pad, int finger = 0) {
    InputEvent e{kind};
    e.position = at(pad);
    e.finger = finger;
    rt->pushInput(e);
  }
  void mouse(InputEvent::Kind kind, const char* pad) {
    InputEvent e{kind};
    e.position = at(pad);
    rt->pushInput(e);
  }
  float rearTorque() { return wheel(*rt, "RL").motorTorque; }
  std::unique_ptr<Runtime> rt;
  CarController* car = nullptr;
};

// The divider turns wheel rotation into steer angle: full lock is 270 degrees, so a limit of 15
// gives 270 / 15 = 18, 20 gives 13.5 and 30 gives 9. A stored steer above zero wins, then the
// vehicle's maxSteer above zero, then 15.
TEST(CarController, DividerFromStoredSteerElseTheVehiclesOwnLimit) {
  struct Case {
    const char* label;
    bool store;
    int steer;
    const char* maxSteer;  // the vehicle's own limit in the scene, or none
    float divider;
  };
  // 0 and below would divide by zero or steer backwards; they count as absent.
  const Case cases[] = {{"absent", false, 0, nullptr, 18},          {"15", true, 15, nullptr, 18},
                        {"20 (not whole)", true, 20, nullptr, 13.5f}, {"zero", true, 0, nullptr, 18},
                        {"negative", true, -5, nullptr, 18},          {"vehicle 30", false, 0, "30", 9},
                        {"vehicle 0", false, 0, "0", 18},             {"stored beats vehicle", true, 15, "30", 18},
                        {"stored 0, vehicle 30", true, 0, "30", 9}};
  for (const Case& c : cases) {
    registerGame();
    resetLevelState();
    RuntimeOptions o;
    o.platform = kPlatformAndroid;
    Runtime rt(o);
    // The setting has to be stored before the scene loads and steps, because the car works out its
    // divider when it is created.
    if (c.store) rt.world().settings().setInt("steer", c.steer);
    std::string scene = kCarScene;
    // Replacing zero characters inserts maxSteer just before enginePower, inside the car's own
    // component.
    if (c.maxSteer) scene.replace(scene.find(R"("enginePower": 1000,)"), 0, std::string("\"maxSteer\": ") + c.maxSteer + ", ");
    ASSERT_TRUE(rt.loadSceneJson(scene)) << rt.lastError();
    rt.step();
    auto* car = rt.find("Car")->getComponent<CarController>();
    EXPECT_FLOAT_EQ(car->divider, c.divider) << c.label;
  }
}

// Zero loads and counts as no limit, as the divider cases show, whereas a negative or too large
// limit must fail the load. The error has to name both the field and the object, so a scene author
// can find it.
TEST(CarController, VehicleSteerLimitOutOfRangeIsASceneError) {
  for (const char* bad : {"-1", "61", "1e30"}) {
    registerGame();
    RuntimeOptions o;
    Runtime rt(o);
    std::string scene = kCarScene;
    scene.replace(scene.find(R"("enginePower": 1000,)"), 0, std::string("\"maxSteer\": ") + bad + ", ");
    EXPECT_FALSE(rt.loadSceneJson(scene)) << bad;
    EXPECT_NE(rt.lastError().find("maxSteer"), std::string::npos) << rt.lastError();
    EXPECT_NE(rt.lastError().find("Car"), std::string::npos) << rt.lastError();
  }
}

TEST(CarController, FullWheelTurnSteersFifteenDegrees) {
  Fixture f(kPlatformDesktop);
  auto* wheelRot = f.rt->find("Car")->getComponent<Rotation>();
  wheelRot->total = 270;
  // Steer is set by hand with the same division, 270 / 18 = 15, so the step only has to carry it
  // to both front wheels.
  f.car->steer = wheelRot->total / f.car->divider;
  f.rt->step();
  EXPECT_FLOAT_EQ(wheel(*f.rt, "FL").steerAngle, 15);
  EXPECT_FLOAT_EQ(wheel(*f.rt, "FR").steerAngle, 15);
}

// The offsets are pixels from the right edge of a screen 800 wide, so Gas is expected at x = 730,
// Brake at 620 and Gear at 700.
TEST(CarController, PadsSitAtTheRightScreenEdge) {
  Fixture f(kPlatformAndroid);
  EXPECT_NEAR(f.at("Gas").x, 800 - 70, 0.5);
  EXPECT_NEAR(f.at("Brake").x, 800 - 180, 0.5);
  EXPECT_NEAR(f.at("Gear").x, 800 - 100, 0.5);
}

// Runs the same sequence by touch on Android and by mouse on desktop. The gear changes the sign of
// the torque and not its size: 0.6 x the enginePower of 1000 gives 600 forward and -600 in
// reverse.
TEST(CarController, GasDrivesForwardThenReverseAfterGear) {
  for (int platform : {kPlatformAndroid, kPlatformDesktop}) {
    Fixture f(platform);
    const bool touch = platform == kPlatformAndroid;
    auto press = [&](const char* pad) {
      if (touch) f.touch(InputEvent::Kind::TouchBegan, pad);
      else f.mouse(InputEvent::Kind::MouseDown, pad);
      f.rt->step();
    };
    auto lift = [&](const char* pad) {
      if (touch) f.touch(InputEvent::Kind::TouchEnded, pad);
      else f.mouse(InputEvent::Kind::MouseUp, pad);
      f.rt->step();
    };
    press("Gas");
    EXPECT_FLOAT_EQ(f.rearTorque(), 0.6f * 1000) << platform;
    EXPECT_FLOAT_EQ(wheel(*f.rt, "FL").motorTorque, 0) << "front wheels are not driven";
    // A held pedal is drawn pressed by tilting its pad 30 degrees about x.
    EXPECT_NEAR(f.rt->find("Pads/Gas")->transform().localEulerAngles().x, 30, 1e-3);
    lift("Gas");
    EXPECT_FLOAT_EQ(f.rearTorque(), 0);
    press("Gear");
    lift("Gear");
    EXPECT_FALSE(f.car->isForwardGear);
    EXPECT_EQ(f.rt->find("Pads/Gear")->getComponent<SpriteRenderer>()->sprite, "gear_reverse");
    press("Gas");
    EXPECT_FLOAT_EQ(f.rearTorque(), -0.6f * 1000) << platform;
  }
}

TEST(CarController, BrakeHoldsAllFourWheelsAndLiftFreesThemAtOnce) {
  Fixture f(kPlatformAndroid);
  f.touch(InputEvent::Kind::TouchBegan, "Gas");
  f.rt->step();
  f.touch(InputEvent::Kind::TouchEnded, "Gas");
  f.rt->step();
  // The brake is pressed by a second finger number after the gas finger has gone, so the lift
  // further down must carry finger 1 as well.
  f.touch(InputEvent::Kind::TouchBegan, "Brake", 1);
  f.rt->step();
  for (const char* w : {"FL", "FR", "RL", "RR"}) EXPECT_FLOAT_EQ(wheel(*f.rt, w).brakeTorque, 500) << w;
  EXPECT_FLOAT_EQ(wheel(*f.rt, "RL").motorTorque, 0);
  EXPECT_FLOAT_EQ(wheel(*f.rt, "RR").motorTorque, 0);
  f.touch(InputEvent::Kind::TouchEnded, "Brake", 1);
  f.rt->step();
  for (const char* w : {"FL", "FR", "RL", "RR"}) EXPECT_FLOAT_EQ(wheel(*f.rt, w).brakeTorque, 0) << w;
}

TEST(CarController, EnginePitchClimbsAndFalls) {
  Fixture f(kPlatformAndroid);
  // 130 frames at 60 a second are about 2.17 s, just past the delayed start.
  f.rt->stepFrames(130);  // the engine sound starts after 2 s
  AudioSource& engine = *f.car->carIdle_audio;
  ASSERT_TRUE(engine.isPlaying());
  float before = engine.pitch;
  f.touch(InputEvent::Kind::TouchBegan, "Gas");
  float highest = 0;
  for (int i = 0; i < 60; ++i) {
    f.rt->step();
    // The pitch rises by 0.01 a frame, so 40 frames add 0.40 and bring it to its ceiling near
    // 1.40. Later frames are left out here because the climb no longer follows the formula.
    if (i < 40) {
      EXPECT_NEAR(engine.pitch - before, 0.01f * float(i + 1), 1e-4) << i;
    }
    highest = std::max(highest, engine.pitch);
  }
  // The ceiling may be overshot by one step of 0.01, hence the band from 1.40 to 1.41.
  EXPECT_LE(highest, 1.41f + 1e-4f);
  EXPECT_GE(highest, 1.40f - 1e-4f);
  EXPECT_GT(f.rearTorque(), 0);

  f.touch(InputEvent::Kind::TouchEnded, "Gas");
  f.rt->stepFrames(2);  // a finger lifting off the pedal still rests on it in its last frame
  EXPECT_NEAR(engine.pitch, highest - 0.02f, 1e-4);
  // At 0.02 a frame the fall from about 1.4 to 1.0 takes some 20 frames, so 40 leave time to
  // settle. The last step may end below 1.0, but by no more than one step, which gives the lower
  // bound.
  f.rt->stepFrames(40);
  EXPECT_LT(engine.pitch, 1.0f);
  EXPECT_GT(engine.pitch, 1.0f - 0.021f);
}

TEST(CarController, FingerSlidingOffGasKeepsTheGasBeforeTheEngineRuns) {
  Fixture f(kPlatformAndroid);
  f.touch(InputEvent::Kind::TouchBegan, "Gas");
  f.rt->step();
  InputEvent move{InputEvent::Kind::TouchMoved};
  // This point is far left of the pads, which sit at x = 620 and beyond, so the finger is still
  // down but on no pad.
  move.position = vec2(100, 240);
  f.rt->pushInput(move);
  f.rt->stepFrames(5);
  EXPECT_TRUE(CarController::apply_gas) << "only a touch ending on a pedal stops it";
  EXPECT_GT(f.rearTorque(), 0);
}

// Counterpart of the test above: with the engine sound running and its pitch above 1.0, a finger
// that leaves the pedal ends the gas without a touch-ended event.
TEST(CarController, FingerSlidingOffGasStopsItOnceTheEngineRuns) {
  Fixture f(kPlatformAndroid);
  f.rt->stepFrames(130);
  f.touch(InputEvent::Kind::TouchBegan, "Gas");
  f.rt->stepFrames(10);  // the pitch climbs past 1.0
  ASSERT_GT(f.rearTorque(), 0);
  InputEvent move{InputEvent::Kind::TouchMoved};
  move.position = vec2(100, 240);
  f.rt->pushInput(move);
  f.rt->step();
  EXPECT_FALSE(CarController::apply_gas);
  EXPECT_FLOAT_EQ(f.rearTorque(), 0);
}

TEST(CarController, NoInputWhilePausedOrTimedOut) {
  // Each flag is tried alone, since either must be enough to block the pedals. Both are static, so
  // the loop clears the flag again before the next fixture is built.
  for (bool* flag : {&TimeController::isGamePaused, &TimeController::isTimeOver}) {
    Fixture f(kPlatformAndroid);
    *flag = true;
    f.touch(InputEvent::Kind::TouchBegan, "Gas");
    f.rt->step();
    EXPECT_FLOAT_EQ(f.rearTorque(), 0);
    EXPECT_FALSE(CarController::apply_gas);
    *flag = false;
  }
}

// Pause overrides a finger that is still on the gas: it cuts the torque, clears the latch and
// holds all four wheels at 900, more than the 500 of the brake pad.
TEST(CarController, PauseHoldsTheVehicleUntilReleased) {
  Fixture f(kPlatformAndroid);
  f.touch(InputEvent::Kind::TouchBegan, "Gas");
  f.rt->stepFrames(30);
  ASSERT_GT(f.rearTorque(), 0);
  f.car->Pause(true);
  f.rt->stepFrames(5);
  for (const char* w : {"FL", "FR", "RL", "RR"}) EXPECT_FLOAT_EQ(wheel(*f.rt, w).brakeTorque, 900) << w;
  EXPECT_FLOAT_EQ(f.rearTorque(), 0);
  EXPECT_FALSE(CarController::apply_gas);
  f.car->Pause(false);
  // The finger is lifted before the first frame after the pause, so the freed wheels are checked
  // without the gas coming back.
  f.touch(InputEvent::Kind::TouchEnded, "Gas");
  f.rt->step();
  for (const char* w : {"FL", "FR", "RL", "RR"}) EXPECT_FLOAT_EQ(wheel(*f.rt, w).brakeTorque, 0) << w;
}

TEST(CarController, ApplyBreaksOnlyLogs) {
  Fixture f(kPlatformAndroid);
  // The logged text starts with the object's name, so the same message to another vehicle logs a
  // different line.
  sendMessage(f.rt->find("Car"), "ApplyBreaks");
  EXPECT_TRUE(f.rt->logged("Car breaks"));
  f.rt->step();
  EXPECT_FLOAT_EQ(wheel(*f.rt, "RL").brakeTorque, 0);
}

TEST(CarController, MousePathLogsBrakeAndGearNames) {
  Fixture f(kPlatformDesktop);
  f.mouse(InputEvent::Kind::MouseDown, "Brake");
  f.rt->step();
  EXPECT_TRUE(f.rt->logged("Brake"));
  EXPECT_TRUE(CarController::apply_brakes);
  f.mouse(InputEvent::Kind::MouseUp, "Brake");
  f.rt->step();
  f.mouse(InputEvent::Kind::MouseDown, "Gear");
  f.rt->step();
  EXPECT_TRUE(f.rt->logged("Gear"));
}

TEST(CarController, TyresSpinFromWheelZeroEvenWhenStopped) {
  Fixture f(kPlatformAndroid);
  f.touch(InputEvent::Kind::TouchBegan, "Gas");
  f.rt->stepFrames(90);
  WheelCollider& fl = wheel(*f.rt, "FL");
  ASSERT_GT(std::abs(fl.rpm()), 1);
  f.car->isGameStarted(false);
  Transform& disk = f.rt->find("Car/DiskL")->transform();
  quat before = disk.localRotation();
  // One revolution a minute is 360 / 60 = 6 degrees a second; at 100 rpm a frame of 1/60 s turns
  // the disk by 10 degrees.
  float expected = fl.rpm() * 6 * f.rt->dt();
  f.rt->step();
  // The angle of the relative rotation carries no sign, so it is compared with the absolute value.
  // The wheel speed was read before the step and may change during it, which the 20 percent plus
  // half a degree allows for.
  float turned = glm::degrees(glm::angle(glm::inverse(before) * disk.localRotation()));
  EXPECT_NEAR(turned, std::abs(expected), std::abs(expected) * 0.2f + 0.5f);
}

TEST(CarController, StoredDriveAndDiskSettings) {
  struct Case {
    const char* label;
    int fourwheeldrive, steering;
    bool frontDriven, disksFollowTilt;
  };
  // Only 1 turns four-wheel drive on; any non-zero "steering" hands the disks to the tilt.
  const Case cases[] = {{"defaults", 0, 0, false, false}, {"4wd", 1, 0, true, false},
                        {"4wd 2", 2, 0, false, false},    {"tilt", 0, 1, false, true},
                        {"tilt -1", 0, -1, false, true}};
  for (const Case& c : cases) {
    registerGame();
    resetLevelState();
    RuntimeOptions o;
    o.platform = kPlatformDesktop;
    Runtime rt(o);
    rt.world().settings().setInt("fourwheeldrive", c.fourwheeldrive);
    rt.world().settings().setInt("steering", c.steering);
    ASSERT_TRUE(rt.loadSceneJson(kCarScene)) << rt.lastError();
    rt.step();
    auto* car = rt.find("Car")->getComponent<CarController>();
    car->steer = 10;
    InputEvent tilt{InputEvent::Kind::Tilt};
    // A tilt of 0.25 x 20 gives a disk yaw of 5, chosen to differ from the steer of 10 so that the
    // yaw shows which source was used.
    tilt.tilt = vec3(0.25f, 0, 0);
    rt.pushInput(tilt);
    InputEvent gas{InputEvent::Kind::MouseDown};
    std::string why;
    ASSERT_TRUE(rt.screenPosition("Pads/Gas", gas.position, why)) << why;
    rt.pushInput(gas);
    rt.step();
    EXPECT_FLOAT_EQ(wheel(rt, "FL").motorTorque, c.frontDriven ? 600 : 0) << c.label;
    EXPECT_FLOAT_EQ(wheel(rt, "RL").motorTorque, 600) << c.label;
    EXPECT_FLOAT_EQ(wheel(rt, "FL").steerAngle, 10) << c.label << ": the wheels follow the steer either way";
    float yaw = rt.find("Car/DiskL")->transform().localEulerAngles().y;
    EXPECT_NEAR(yaw, c.disksFollowTilt ? 5 : 10, 1e-3) << c.label << ": 20 x the tilt, or the steer";
  }
}

TEST(CarController, GearPadWithoutPictureStopsTheStepWithoutFlipping) {
  std::string scene = kCarScene;
  const std::string picture = R"({ "type": "SpriteRenderer", "sprite": "gear_forward", "size": [0.7, 0.7] },)";
  // The text must match the scene exactly: if find has no match, erase throws and the test fails
  // instead of running with the picture still there.
  scene.erase(scene.find(picture), picture.size());
  Fixture f(kPlatformDesktop, scene);
  // The handler needs the pad's SpriteRenderer. Without it the missing component is logged and the
  // gear stays as it was, so gear and picture can't disagree.
  f.mouse(InputEvent::Kind::MouseDown, "Gear");
  f.rt->step();
  EXPECT_TRUE(f.car->isForwardGear);
  EXPECT_TRUE(f.rt->logContains("GearPad:SpriteRenderer"));
  f.mouse(InputEvent::Kind::MouseUp, "Gear");
  f.rt->step();
  f.mouse(InputEvent::Kind::MouseDown, "Gas");
  f.rt->step();
  EXPECT_GT(f.rearTorque(), 0) << "the next frame drives as usual";
}

}  // namespace
}  // namespace mw::test
