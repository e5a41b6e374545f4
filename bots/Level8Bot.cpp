// Plays the craft-machine level as a person at a desktop would: the mouse on the gas and
// gear pads, the arrow keys on the wheel. North up the west lane through the first bundle
// and on into the machine's south strip; once the machine lets the lifter go, on north into
// the second bundle, then back down the lane in reverse until it reaches the north strip.
#include <cmath>

#include "bots/BotBase.h"
#include "bots/DriverHands.h"
#include "driving/CarController.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "tasks/building/lifter.h"

namespace mw {
namespace {

constexpr float kLane = -1102.04f;
constexpr float kWheelbase = 2.6f;
constexpr float kMaxSteer = 30;

class Level8Bot : public BotBase {
  enum class Stage { First, Held, Second, Back };

  void play(Runtime& rt) override {
    GameObject* lifter = find(rt, "Lifter");
    if (!lifter || !lifter->activeInHierarchy()) return;
    auto* body = lifter->getComponent<Rigidbody>();
    auto* car = lifter->getComponent<CarController>();
    if (!body || !car) return;
    const bool held = body->isKinematic();
    if (!hands_.feet(rt, {.gas = !held, .reverse = stage_ == Stage::Back})) return;

    switch (stage_) {
      case Stage::First:
        if (held) stage_ = Stage::Held;
        followLane(rt, *lifter, *car, +1);
        return;
      case Stage::Held:
        if (!held) stage_ = Stage::Second;
        return;
      case Stage::Second:
        if (lifter::isPicked) stage_ = Stage::Back;
        followLane(rt, *lifter, *car, +1);
        return;
      case Stage::Back:
        followLane(rt, *lifter, *car, -1);
        return;
    }
  }

  // The wheel keeping the lifter on the west lane, going forward (+1) or backing up (-1).
  void followLane(Runtime& rt, GameObject& lifter, const CarController& car, int way) {
    const Transform& t = lifter.transform();
    const Local l = toLocal(t, {kLane, 0, t.position().z + 14.0f * static_cast<float>(way)});
    float steer = glm::degrees(std::atan2(2 * kWheelbase * l.x, l.x * l.x + l.z * l.z));
    if (way < 0) steer = -steer;  // backing up, the wheel turns the tail
    hands_.steerTo(rt, lifter, glm::clamp(steer * 2.0f, -kMaxSteer, kMaxSteer) * car.divider);
  }

  DriverHands hands_;
  Stage stage_ = Stage::First;
};

const BotRegistrar<Level8Bot> registrar("level8");

}  // namespace
}  // namespace mw
