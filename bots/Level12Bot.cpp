// Plays the slab-laying level as a person at a desktop would: the mouse held on the gas
// pad, the arrow keys on the wheel. Straight up the bed from its south end; then to any
// slab the machine missed.
#include <cmath>
#include <limits>
#include <string>

#include "bots/BotBase.h"
#include "bots/DriverHands.h"
#include "driving/CarController.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"

namespace mw {
namespace {

constexpr float kWheelbase = 2.6f;
// Degrees at the road wheels; steerTo gets this times the car's divider.
constexpr float kMaxSteer = 20;
constexpr int kSlabs = 92;

const vec3 kRoute[] = {{0, 0, -30}, {0, 0, 0}, {0, 0, 38}};

// An enabled collider marks a slab still to lay; one without a collider counts as done.
bool unlaid(GameObject& slab) {
  auto* c = slab.getComponent<BoxCollider>();
  return c && c->enabled();
}

class Level12Bot : public BotBase {
  void play(Runtime& rt) override {
    GameObject* machine = find(rt, "Machine");
    if (!machine || !machine->activeInHierarchy()) return;
    // No steering until the foot is on the gas.
    if (!hands_.feet(rt, {.gas = true})) return;
    auto* car = machine->getComponent<CarController>();
    if (!car) return;
    const Transform& t = machine->transform();
    vec3 aim;
    if (!routePoint(t, aim)) {
      GameObject* slab = nearestUnlaid(rt, t);
      if (!slab) return;
      aim = slab->transform().position();
    }
    const Local l = toLocal(t, aim);
    // Pure pursuit: an aim 3 m right and 10 m ahead gives atan(15.6 / 109), about 8 degrees, which
    // the gain of 1.5 raises to about 12.
    float steer = glm::degrees(std::atan2(2 * kWheelbase * l.x, l.x * l.x + l.z * l.z));
    // The formula gives zero for a point straight behind, which would drive away from it, so
    // anything behind gets full lock.
    if (l.z < 0) steer = l.x >= 0 ? kMaxSteer : -kMaxSteer;
    hands_.steerTo(rt, *machine, glm::clamp(steer * 1.5f, -kMaxSteer, kMaxSteer) * car->divider);
  }

  // Drops points within 3 m or no longer ahead. next_ never goes back, so once the route is used
  // up only missed slabs are aimed at.
  bool routePoint(const Transform& t, vec3& point) {
    while (next_ < std::size(kRoute)) {
      const Local l = toLocal(t, kRoute[next_]);
      if (std::hypot(l.x, l.z) > 3 && l.z > 0) break;
      ++next_;
    }
    if (next_ >= std::size(kRoute)) return false;
    point = kRoute[next_];
    return true;
  }

  GameObject* nearestUnlaid(Runtime& rt, const Transform& t) {
    GameObject* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (int n = 1; n <= kSlabs; ++n) {
      GameObject* s = find(rt, "Slabs/slab" + std::to_string(n));
      if (!s || !unlaid(*s)) continue;
      const Local l = toLocal(t, s->transform().position());
      // Turning costs 8 m per radian: a slab 5 m straight behind costs about 30, so one 10 m ahead
      // wins.
      const float cost = std::hypot(l.x, l.z) + 8 * std::abs(std::atan2(l.x, l.z));
      if (cost < bestCost) {
        bestCost = cost;
        best = s;
      }
    }
    return best;
  }

  DriverHands hands_;
  std::size_t next_ = 0;
};

const BotRegistrar<Level12Bot> registrar("level12");

}  // namespace
}  // namespace mw
