#include "bots/Level3Bot.h"

#include "bots/LevelScreen.h"

#include <algorithm>
#include <cmath>

#include "driving/CarController.h"
#include "driving/Rotation.h"
#include "engine/core/world.h"
#include "engine/runtime/runtime.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/TimeController.h"

namespace mw {

namespace {
constexpr float kWheelbase = 3.3f;
constexpr float kMaxSteer = 15;
constexpr float kStopShort = 0.5f;               // metres before the flag, at a crawl
constexpr float kBrakeSecondsPerMetre = 0.12f;   // braking distance per speed squared
}  // namespace

bool Level3Bot::retry(int frames) {
  if (--wait_ > 0) return false;
  wait_ = frames;
  return true;
}

void Level3Bot::drive(Runtime& rt, GameObject& dumper, GameObject& flag) {
  Local l = toLocal(dumper.transform(), flag.transform().position());
  float d2 = std::max(l.x * l.x + l.z * l.z, 1.0f);
  float steer = std::atan(kWheelbase * 2 * l.x / d2) * kRad2Deg;  // pure pursuit
  steer = std::clamp(steer * 1.3f, -kMaxSteer, kMaxSteer);
  hands_.steerTo(rt, dumper, steer * dumper.getComponent<CarController>()->divider);
  // Lift off and brake early enough to stop on the flag.
  const float speed = glm::length(dumper.getComponent<Rigidbody>()->velocity());
  if (l.z < kStopShort + speed * kBrakeSecondsPerMetre * speed) {
    hands_.letGoOfTheKeys(rt);
    hands_.mouse(rt, false, "HandOver/Pads/Gas");
    step_ = Step::Brake;
    wait_ = 0;
  }
}

void Level3Bot::frame(Runtime& rt) {
  World& w = rt.world();
  if (startTime_ < 0) startTime_ = w.time().time;
  if (!won_) {
    if (successShown(w, find_)) {
      won_ = true;
      winTime_ = w.time().time - startTime_;
      return;
    }
  }
  GameObject* dumper = find_.path(w, "Dumper");
  GameObject* flag = find_.path(w, "Markers/FinalDes");
  if (!dumper || !flag) return;

  switch (step_) {
    case Step::Start:
      // The level opens behind its mission panel; a press that did not land is tried again.
      if (GameObject* panel = find_.path(w, "Mission/MD"); panel && panel->activeInHierarchy()) {
        if (retry(30)) rt.press("Mission/MD/LSB");
        return;
      }
      step_ = Step::Dig;
      wait_ = 0;
      return;
    case Step::Dig:
      if (GameObject* joystick = find_.path(w, "ExcavatorHUD/Joystick"); joystick && joystick->activeInHierarchy()) {
        rt.press("ExcavatorHUD/Joystick");
        step_ = Step::WaitForDumper;
      }
      return;
    case Step::WaitForDumper:
      // Driving starts once the pads are there and the dumper answers them.
      if (GameObject* pads = find_.path(w, "HandOver/Pads"); pads && pads->activeInHierarchy() &&
          dumper->activeInHierarchy() && dumper->getComponent<CarController>()->enabled()) {
        hands_.mouse(rt, true, "HandOver/Pads/Gas");
        step_ = Step::Drive;
      }
      return;
    case Step::Drive:
      drive(rt, *dumper, *flag);
      return;
    case Step::Brake: {
      auto* body = dumper->getComponent<Rigidbody>();
      // The brake holds while the button stays down on its pad.
      if (wait_++ == 1) hands_.mouse(rt, true, "HandOver/Pads/Brake");
      if (wait_ < 10 || glm::length(body->velocity()) > 0.1f) return;
      hands_.mouse(rt, false, "HandOver/Pads/Brake");
      step_ = Step::Tip;
      return;
    }
    case Step::Tip:
      rt.press("HandOver/DumperButton");
      step_ = Step::Unload;
      wait_ = 60 * 12;
      return;
    case Step::Unload:
      // The dumper closes itself when the stream reaches the plot's end: tip it again.
      if (!TimeController::isDroping && retry(60 * 12)) rt.press("HandOver/DumperButton");
      return;
  }
}

}  // namespace mw
