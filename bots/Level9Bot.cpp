// Plays the rod level as a person at a desktop would: the mouse held on the gas pad, the
// arrow keys keeping the lifter on the road's line past the three walls. Each bundle lies
// on that line before its green cube, so the forks take it up and carry it into the cube;
// while the rods are set the lifter is held, and then it drives on.
#include <string>

#include "bots/BotBase.h"
#include "bots/DriverHands.h"
#include "driving/CarController.h"
#include "engine/core/game_object.h"
#include "engine/runtime/runtime.h"

namespace mw {
namespace {

constexpr float kLaneX = -1066;
constexpr float kLookAhead = 12;  // metres ahead the line is aimed at

class Level9Bot : public BotBase {
  void play(Runtime& rt) override {
    GameObject* lifter = find(rt, "Lifter");
    if (!lifter || !lifter->activeInHierarchy()) return;
    if (!hands_.feet(rt, {.gas = true})) return;
    const Transform& t = lifter->transform();
    auto* car = lifter->getComponent<CarController>();
    if (!car) return;
    // Pure pursuit of a point on the lane line ahead.
    const vec3 aim{kLaneX, 0, t.position().z + kLookAhead};
    const Local l = toLocal(t, aim);
    const float steer = glm::degrees(std::atan2(2 * 2.6f * l.x, l.x * l.x + l.z * l.z));
    hands_.steerTo(rt, *lifter, glm::clamp(steer * 2.0f, -20.0f, 20.0f) * car->divider);
  }

  DriverHands hands_;
};

const BotRegistrar<Level9Bot> registrar("level9");

}  // namespace
}  // namespace mw
