#pragma once
// The car package's sample scene (samples/car.json) in a runtime, and a hand that presses
// its on-screen buttons with the mouse or with fingers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/packages/car/car_physics_controller.h"
#include "engine/packages/car/pedal_flag.h"
#include "engine/runtime/facilities.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"
#include "levelflow/classes.h"

namespace mw::test {

class CarSample : public ::testing::Test {
 protected:
  void SetUp() override {
    registerEngineClasses();
    registerLevelflowClasses();  // the hooks: control-mode requests and the pause
    resetLevelState();
    Log::clear();
    RuntimeOptions o;
    o.platform = platform();
    o.scenesDir = gameTreeDir() / "samples";
    rt_ = std::make_unique<Runtime>(o);
    ASSERT_TRUE(rt_->loadScene("car")) << rt_->lastError();
    rt_->step();
  }
  void TearDown() override {
    rt_.reset();
    resetLevelState();
  }
  virtual int platform() const { return kPlatformDesktop; }

  Runtime& rt() { return *rt_; }
  CarPhysicsController& car() { return *rt_->find("Car")->getComponent<CarPhysicsController>(); }
  Rigidbody& body() { return *rt_->find("Car")->getComponent<Rigidbody>(); }
  WheelCollider& wheel(const char* name) { return *rt_->find(std::string("Car/") + name)->getComponent<WheelCollider>(); }
  vec3 position() { return rt_->find("Car")->transform().position(); }

  /// The mouse held on (or lifted from) a button of the sample's canvas.
  void mouse(bool down, const std::string& button) { pointer(down ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp, button, 0); }
  /// A finger put on (or lifted from) a button.
  void finger(int id, bool down, const std::string& button) {
    pointer(down ? InputEvent::Kind::TouchBegan : InputEvent::Kind::TouchEnded, button, id);
  }
  void key(Key k, bool down) {
    InputEvent e{down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp};
    e.key = k;
    rt_->pushInput(e);
  }
  void frames(int n) { rt_->stepFrames(n); }

 private:
  void pointer(InputEvent::Kind kind, const std::string& button, int id) {
    vec2 at;
    std::string why;
    ASSERT_TRUE(rt_->screenPosition("Controls/" + button, at, why)) << why;
    InputEvent e{kind};
    e.position = at;
    e.finger = id;
    rt_->pushInput(e);
  }
  std::unique_ptr<Runtime> rt_;
};

class CarSampleOnAndroid : public CarSample {
 protected:
  int platform() const override { return kPlatformAndroid; }
};

}  // namespace mw::test
