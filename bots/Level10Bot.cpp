// Plays the concrete-smoothing level as a person at a desktop would: the mouse held on the gas
// pad, the arrow keys on the wheel. It drives up the first lane of patches, round into the next
// and down it, and so on, then goes back for any patch the ray missed.
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "bots/BotBase.h"
#include "bots/DriverHands.h"
#include "bots/Pursuit.h"
#include "driving/CarController.h"
#include "driving/Rotation.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"

namespace mw {
namespace {

constexpr float kWheelbase = 3.2f;
constexpr float kTurnRadius = 7;  // the roller at full lock, with some margin
constexpr float kTurnOut = 2;     // past a lane's end before the U-turn starts
constexpr int kPatches = 49;
constexpr int kStuckFrames = 75;
constexpr int kReverseFrames = 150;

// The lanes' x, in driving order (up, down, up, down).
constexpr float kLanes[] = {-18, -6, 6, 18};
constexpr float kSouthEnd = -26, kNorthEnd = 20;  // beyond the lanes' first and last patches

// The lanes and the U-turns between them.
std::vector<vec3> route() {
  std::vector<vec3> r;
  bool north = true;
  for (std::size_t i = 0; i < std::size(kLanes); ++i) {
    const float x = kLanes[i], end = north ? kNorthEnd : kSouthEnd, out = north ? 1.0f : -1.0f;
    r.push_back({x, 0, north ? kSouthEnd : kNorthEnd});
    r.push_back({x, 0, end});
    if (i + 1 < std::size(kLanes)) {
      const float next = kLanes[i + 1];
      r.push_back({x, 0, end + out * kTurnOut});
      r.push_back({(x + next) / 2, 0, end + out * (kTurnOut + kTurnRadius)});
      r.push_back({next, 0, end + out * kTurnOut});
    }
    north = !north;
  }
  return r;
}

bool rough(GameObject& patch) {
  auto* c = patch.getComponent<BoxCollider>();
  return c && c->enabled();
}

class Level10Bot : public BotBase {
  void play(Runtime& rt) override {
    GameObject* roller = find(rt, "Roller");
    if (!roller || !roller->activeInHierarchy()) return;
    if (!hands_.feet(rt, {.gas = true, .reverse = reversing_})) return;

    auto* car = roller->getComponent<CarController>();
    auto* body = roller->getComponent<Rigidbody>();
    if (!car || !body) return;
    Transform& t = roller->transform();
    vec3 aim{0};
    bool onRoute = route_.next(t, aim);
    GameObject* target = onRoute ? nullptr : chooseTarget(rt, *roller);
    if (target) aim = target->transform().position();
    const float maxSteer = Rotation::kLimit / car->divider;

    if (reversing_) {
      hands_.steerTo(rt, *roller, toLocal(t, aim).x > 0 ? -Rotation::kLimit : Rotation::kLimit);
      if (--reverseFrames_ <= 0) reversing_ = false;
      return;
    }
    if (!onRoute && !target) {
      hands_.steerTo(rt, *roller, 0);  // nothing in reach: straighten out until a patch is
    } else {
      const float steer = pursuitSteer(t, aim, kWheelbase, maxSteer);
      hands_.steerTo(rt, *roller, steer * car->divider);
    }

    slowFrames_ = glm::length(body->velocity()) < 0.4f ? slowFrames_ + 1 : 0;
    if (slowFrames_ > kStuckFrames) {  // against the fence: back out
      slowFrames_ = 0;
      reversing_ = true;
      reverseFrames_ = kReverseFrames;
      hands_.letGoOfTheKeys(rt);
    }
  }

  // The nearest rough patch the roller can reach driving forward; kept until it is done.
  GameObject* chooseTarget(Runtime& rt, GameObject& roller) {
    const Transform& t = roller.transform();
    if (GameObject* p = target_.get(); p && rough(*p) && reachableForward(t, p->transform().position(), kTurnRadius))
      return p;
    std::vector<GameObject*> patches;
    for (int n = 1; n <= kPatches; ++n)
      if (GameObject* p = find(rt, "Patches/patch" + std::to_string(n)); p && rough(*p)) patches.push_back(p);
    GameObject* best = cheapestReachable(t, patches, kTurnRadius, 6);
    target_ = best;
    return best;
  }

  DriverHands hands_;
  RouteAhead route_{route(), 4};
  bool reversing_ = false;
  int reverseFrames_ = 0;
  int slowFrames_ = 0;
  Ref<GameObject> target_;
};

const BotRegistrar<Level10Bot> registrar("level10");

}  // namespace
}  // namespace mw
