// Plays the first level as a person at a desktop would: DIG on the excavator's joystick,
// TIP once too early (as a new player does: the body stays down and the hint line says why),
// then the dumper on the gas pad and the arrow keys up to the flag, the brake pad to stop
// on it, and TIP until the plot is covered.
#include <algorithm>
#include <cmath>

#include "bots/BotBase.h"
#include "bots/DriverHands.h"
#include "driving/CarController.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "levelflow/TimeController.h"

namespace mw {
namespace {

constexpr float kWheelbase = 3.3f;
constexpr float kMaxSteer = 15;
constexpr float kStopShort = 0.5f;              // metres before the flag, at a crawl
constexpr float kBrakeSecondsPerMetre = 0.12f;  // braking distance per speed squared
constexpr int kUnloadRetryFrames = 60 * 12;

class Level3Bot : public BotBase {
  enum class Step { Dig, WaitForDumper, TipTooEarly, Drive, Brake, Unload };

  void play(Runtime& rt) override {
    GameObject* dumper = find(rt, "Dumper");
    GameObject* flag = find(rt, "Markers/FinalDes");
    if (!dumper || !flag) return;
    switch (step_) {
      case Step::Dig:
        if (GameObject* joystick = find(rt, "ExcavatorHUD/Joystick"); joystick && joystick->activeInHierarchy()) {
          rt.press("ExcavatorHUD/Joystick");
          step_ = Step::WaitForDumper;
        }
        return;
      case Step::WaitForDumper:
        // Driving starts once the pads are there and the dumper answers them.
        if (GameObject* pads = find(rt, "HandOver/Pads"); pads && pads->activeInHierarchy() &&
            dumper->activeInHierarchy() && dumper->getComponent<CarController>()->enabled()) {
          rt.press("HandOver/DumperButton");  // TIP, far from the flag
          step_ = Step::TipTooEarly;
        }
        return;
      case Step::TipTooEarly:
        // The mouse is free again once the press is released, the frame after it.
        if (++waited_ < 2) return;
        hands_.feet(rt, {.gas = true});
        step_ = Step::Drive;
        return;
      case Step::Drive:
        drive(rt, *dumper, *flag);
        return;
      case Step::Brake: {
        const bool braking = hands_.feet(rt, {.brake = true});
        if (!braking || ++braked_ < 9 || speedOf(*dumper) > 0.1f) return;
        hands_.feet(rt, {});
        rt.press("HandOver/DumperButton");  // TIP
        step_ = Step::Unload;
        retry_ = kUnloadRetryFrames;
        return;
      }
      case Step::Unload:
        // The dumper closes itself when the stream reaches the plot's end: tip it again.
        if (!TimeController::isDroping && --retry_ <= 0) {
          rt.press("HandOver/DumperButton");
          retry_ = kUnloadRetryFrames;
        }
        return;
    }
  }

  // Pure pursuit to the flag; lift off and brake early enough to stop on it.
  void drive(Runtime& rt, GameObject& dumper, GameObject& flag) {
    Local l = toLocal(dumper.transform(), flag.transform().position());
    float d2 = std::max(l.x * l.x + l.z * l.z, 1.0f);
    float steer = std::atan(kWheelbase * 2 * l.x / d2) * kRad2Deg;
    steer = std::clamp(steer * 1.3f, -kMaxSteer, kMaxSteer);
    hands_.steerTo(rt, dumper, steer * dumper.getComponent<CarController>()->divider);
    const float speed = speedOf(dumper);
    if (l.z < kStopShort + speed * kBrakeSecondsPerMetre * speed) {
      hands_.letGoOfTheKeys(rt);
      hands_.feet(rt, {.brake = true});  // lifts the gas this frame
      step_ = Step::Brake;
    }
  }

  static float speedOf(GameObject& vehicle) { return glm::length(vehicle.getComponent<Rigidbody>()->velocity()); }

  Step step_ = Step::Dig;
  int waited_ = 0;
  int braked_ = 0;
  int retry_ = 0;
  DriverHands hands_{"HandOver/Pads"};
};

const BotRegistrar<Level3Bot> registrar("level3");

}  // namespace
}  // namespace mw
