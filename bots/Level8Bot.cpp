// Plays the craft-machine level as a person at a desktop would: the mouse on the gas, brake
// and gear pads, the arrow keys on the wheel. Up the west lane into the first bundle and on
// into the machine's strip; once the machine lets the lifter go, back down the lane in
// reverse, over to the east lane and up it through the second bundle into the strip.
#include <cmath>

#include "bots/BotBase.h"
#include "bots/DriverHands.h"
#include "driving/CarController.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"

namespace mw {
namespace {

constexpr float kLaneA = -1102.04f;
constexpr float kLaneB = -1092.04f;
constexpr float kBackTo = -855;  // far enough down the lane to turn over to the other one
constexpr float kWheelbase = 2.6f;

class Level8Bot : public BotBase {
  enum class Stage { First, Held, Back, Second };

  void play(Runtime& rt) override {
    GameObject* lifter = find(rt, "Lifter");
    if (!lifter || !lifter->activeInHierarchy()) return;
    auto* body = lifter->getComponent<Rigidbody>();
    auto* car = lifter->getComponent<CarController>();
    if (!body || !car) return;
    const Transform& t = lifter->transform();
    const bool held = body->isKinematic();

    switch (stage_) {
      case Stage::First:
        if (held) stage_ = Stage::Held;
        drive(rt, *lifter, *car, kLaneA, false);
        return;
      case Stage::Held:
        hands_.letGoOfTheKeys(rt);
        if (!hands_.feet(rt, {}) || held) return;
        stage_ = Stage::Back;
        return;
      case Stage::Back:
        if (t.position().z < kBackTo) {
          stage_ = Stage::Second;
          return;
        }
        drive(rt, *lifter, *car, kLaneA, true);
        return;
      case Stage::Second:
        drive(rt, *lifter, *car, held ? t.position().x : kLaneB, false);
        return;
    }
  }

  // Gas on, forward or in reverse, the wheel steering onto the line x = lane heading north.
  void drive(Runtime& rt, GameObject& lifter, const CarController& car, float lane, bool reverse) {
    if (!hands_.feet(rt, {.gas = true, .reverse = reverse})) return;
    const Transform& t = lifter.transform();
    const float ahead = reverse ? -8.0f : 14.0f;
    const Local l = toLocal(t, {lane, 0, t.position().z + ahead});
    float steer = glm::degrees(std::atan2(2 * kWheelbase * l.x, l.x * l.x + l.z * l.z));
    if (reverse) steer = -steer * 0.5f;
    hands_.steerTo(rt, lifter, glm::clamp(steer * 2.0f, -25.0f, 25.0f) * car.divider);
  }

  DriverHands hands_;
  Stage stage_ = Stage::First;
};

const BotRegistrar<Level8Bot> registrar("level8");

}  // namespace
}  // namespace mw
