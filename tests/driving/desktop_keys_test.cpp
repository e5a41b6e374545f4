// The desktop keys: each does what a press on its pad does, and steering by key lets the
// wheel run back to the centre once the keys are let go.
#include <gtest/gtest.h>

#include <utility>

#include "engine/render/renderers.h"
#include "rig.h"

namespace mw::test {
namespace {

struct Driver {
  Driver() : rt(makeRuntime(kPlatformDesktop)) {
    rt->step();
    car = rt->find("Car")->getComponent<CarController>();
    wheelRot = rt->find("Car")->getComponent<Rotation>();
  }
  void key(InputEvent::Kind kind, Key k) {
    InputEvent e{kind};
    e.key = k;
    rt->pushInput(e);
  }
  void mouse(InputEvent::Kind kind, const char* pad) {
    InputEvent e{kind};
    std::string why;
    EXPECT_TRUE(rt->screenPosition(std::string("Pads/") + pad, e.position, why)) << why;
    rt->pushInput(e);
  }
  // What the car shows after a press: rear torque, brake torque, gear and its picture.
  struct Outcome {
    float motor, brake;
    bool forward;
    std::string gearSprite;
    bool operator==(const Outcome&) const = default;
  };
  Outcome outcome() {
    return {wheel(*rt, "RL").motorTorque, wheel(*rt, "RL").brakeTorque, car->isForwardGear,
            rt->find("Pads/Gear")->getComponent<SpriteRenderer>()->sprite};
  }
  std::unique_ptr<Runtime> rt;
  CarController* car = nullptr;
  Rotation* wheelRot = nullptr;
};

TEST(DesktopKeys, EachKeyDoesWhatAPressOnItsPadDoes) {
  struct Case {
    Key key;
    const char* pad;
  };
  const Case cases[] = {{Key::W, "Gas"},   {Key::Up, "Gas"},    {Key::S, "Brake"},
                        {Key::Down, "Brake"}, {Key::Space, "Brake"}, {Key::R, "Gear"}};
  // One world at a time: the pedal latches are shared by every car of the process.
  auto play = [](auto press, auto release) {
    Driver d;
    press(d);
    d.rt->stepFrames(5);
    Driver::Outcome held = d.outcome();
    release(d);
    d.rt->stepFrames(2);
    EXPECT_FALSE(CarController::apply_gas);
    EXPECT_FALSE(CarController::apply_brakes);
    return std::pair{held, d.outcome()};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(keyName(c.key));
    auto byPad = play([&](Driver& d) { d.mouse(InputEvent::Kind::MouseDown, c.pad); },
                      [&](Driver& d) { d.mouse(InputEvent::Kind::MouseUp, c.pad); });
    auto byKey = play([&](Driver& d) { d.key(InputEvent::Kind::KeyDown, c.key); },
                      [&](Driver& d) { d.key(InputEvent::Kind::KeyUp, c.key); });
    EXPECT_EQ(byKey.first, byPad.first);
    EXPECT_TRUE(byPad.first.motor != 0 || byPad.first.brake != 0 || !byPad.first.forward) << "the press did something";
    EXPECT_EQ(byKey.second, byPad.second) << "letting go is lifting the finger off the pad";
  }
}

TEST(DesktopKeys, GasKeyWinsOverAHeldBrakeKeyAndReleasingOneKeepsTheOther) {
  Driver d;
  d.key(InputEvent::Kind::KeyDown, Key::S);
  d.key(InputEvent::Kind::KeyDown, Key::W);
  d.rt->stepFrames(3);
  EXPECT_GT(wheel(*d.rt, "RL").motorTorque, 0);
  d.key(InputEvent::Kind::KeyUp, Key::W);
  d.rt->stepFrames(2);
  EXPECT_GT(wheel(*d.rt, "RL").brakeTorque, 0) << "S is still held";
  EXPECT_FLOAT_EQ(wheel(*d.rt, "RL").motorTorque, 0);
}

TEST(DesktopKeys, KeySteeringIsPromptAndReturnsToTheCentreWhenTheKeyIsLetGo) {
  Driver d;
  d.key(InputEvent::Kind::KeyDown, Key::D);
  d.rt->stepFrames(6);
  // A tenth of a second of key turns the wheel at the key rate from the first frame.
  EXPECT_NEAR(d.wheelRot->total, 6 * Rotation::kKeyTurnRate / 60, 1);
  d.rt->stepFrames(24);
  EXPECT_FLOAT_EQ(d.wheelRot->total, Rotation::kLimit) << "held, it stops at full lock";
  EXPECT_FALSE(d.wheelRot->isMouseUp);

  d.key(InputEvent::Kind::KeyUp, Key::D);
  d.rt->step();
  EXPECT_LT(d.wheelRot->total, Rotation::kLimit) << "the return starts on the frame the key is let go";
  d.rt->stepFrames(30);
  EXPECT_FLOAT_EQ(d.wheelRot->total, 0);
  EXPECT_FLOAT_EQ(d.car->steer, 0);
  EXPECT_FLOAT_EQ(wheel(*d.rt, "FL").steerAngle, 0);

  // The other key turns the wheel straight back through the centre.
  d.key(InputEvent::Kind::KeyDown, Key::A);
  d.rt->stepFrames(30);
  EXPECT_FLOAT_EQ(d.wheelRot->total, -Rotation::kLimit);
  EXPECT_LT(wheel(*d.rt, "FL").steerAngle, 0);
}

TEST(StuckHint, ShowsWhenTheGasPushesAgainstAWallAndGoesOnceBackingOut) {
  std::string scene = kCarScene;
  // A wall just ahead of the car, and the hint beside the gear pad.
  scene.replace(scene.find(R"(  { "name": "Car")"), 0,
                R"({ "name": "Wall", "transform": { "position": [0, 1, 3.6] },
                     "components": [ { "type": "BoxCollider", "size": [10, 2, 1] } ] },
                   { "name": "Hint" },
)");
  scene.replace(scene.find(R"({ "type": "Rotation" } ])"), 0, R"({ "type": "StuckHint", "hint": "Hint" }, )");
  registerGame();
  resetLevelState();
  RuntimeOptions o;
  o.platform = kPlatformDesktop;
  Runtime rt(o);
  ASSERT_TRUE(rt.loadSceneJson(scene)) << rt.lastError();
  rt.step();
  GameObject* hint = rt.find("Hint");
  EXPECT_FALSE(hint->activeSelf());

  InputEvent key{InputEvent::Kind::KeyDown};
  key.key = Key::W;
  rt.pushInput(key);
  rt.stepFrames(180);
  EXPECT_TRUE(hint->activeSelf()) << "the gas is held and the wall holds the car";

  key.key = Key::R;  // the gear, as the hint says
  rt.pushInput(key);
  rt.stepFrames(120);
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_LT(rt.find("Car")->transform().position().z, -0.5f) << "backed out";
}

TEST(StuckHint, ACarItsTaskHoldsStillIsNotStuck) {
  std::string scene = kCarScene;
  scene.replace(scene.find(R"(  { "name": "Car")"), 0, R"({ "name": "Hint" },
)");
  scene.replace(scene.find(R"({ "type": "Rotation" } ])"), 0, R"({ "type": "StuckHint", "hint": "Hint" }, )");
  registerGame();
  resetLevelState();
  RuntimeOptions o;
  o.platform = kPlatformDesktop;
  Runtime rt(o);
  ASSERT_TRUE(rt.loadSceneJson(scene)) << rt.lastError();
  rt.step();
  rt.find("Car")->getComponent<Rigidbody>()->setKinematic(true);
  InputEvent key{InputEvent::Kind::KeyDown};
  key.key = Key::W;
  rt.pushInput(key);
  rt.stepFrames(180);
  EXPECT_FALSE(rt.find("Hint")->activeSelf());
}

}  // namespace
}  // namespace mw::test
