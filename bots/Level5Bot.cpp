// Plays the watering level as a person at a desktop would: the water switched on with its
// button, the mouse held on the gas pad, the arrow keys on the wheel. It drives up the west
// half of the field and down the east half, then back to any patch the spray missed.
#include <algorithm>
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

constexpr float kWheelbase = 3.2f;
constexpr float kMaxSteer = 15;
constexpr float kTurnRadius = 12.5f;  // the tanker at full lock, with some margin
constexpr int kPatches = 50;
constexpr int kStuckFrames = 75;
constexpr int kReverseFrames = 100;

// Up the west half, one U-turn at the north end, down the east half: the spray bar wets three
// columns on the way up and the other two on the way down.
const vec3 kRoute[] = {{-6.5f, 0, -48}, {-6.5f, 0, 30}, {-5, 0, 36.5f}, {-1, 0, 40.5f}, {4.5f, 0, 42},
                       {10, 0, 40.5f},    {14, 0, 36.5f},  {14.5f, 0, 28},  {12, 0, 20},     {10, 0, 10},
                       {10, 0, -5},       {10, 0, -20},    {10, 0, -45}};

bool isDry(GameObject& patch) {
  auto* c = patch.getComponent<MeshCollider>();
  return c && c->enabled();
}

class Level5Bot : public BotBase {
  void play(Runtime& rt) override {
    GameObject* tanker = find(rt, "Tanker");
    if (!tanker || !waterOn(rt)) return;
    if (!hands_.feet(rt, {.gas = true, .reverse = reversing_})) return;

    auto* car = tanker->getComponent<CarController>();
    auto* body = tanker->getComponent<Rigidbody>();
    if (!car || !body) return;
    Transform& t = tanker->transform();
    vec3 aim{0};
    bool onRoute = routePoint(t, aim);
    GameObject* target = onRoute ? nullptr : chooseTarget(rt, *tanker);
    if (target) aim = target->transform().position();

    if (reversing_) {
      // Back out with the wheel turned away from where it was heading.
      hands_.steerTo(rt, *tanker, toLocal(t, aim).x > 0 ? -270.0f : 270.0f);
      if (--reverseFrames_ <= 0) reversing_ = false;
      return;
    }

    if (!onRoute && !target) {
      hands_.steerTo(rt, *tanker, 0);  // nothing in reach: straighten out until a patch comes into reach
    } else {
      Local l = toLocal(t, aim);
      float d2 = std::max(l.x * l.x + l.z * l.z, 1.0f);
      float steer = std::atan(kWheelbase * 2 * l.x / d2) * kRad2Deg;  // pure pursuit
      if (l.z < 0) steer = l.x >= 0 ? kMaxSteer : -kMaxSteer;
      steer = std::clamp(steer * 1.3f, -kMaxSteer, kMaxSteer);
      hands_.steerTo(rt, *tanker, steer * car->divider);
    }

    float speed = glm::length(body->velocity());
    slowFrames_ = speed < 0.4f ? slowFrames_ + 1 : 0;
    if (slowFrames_ > kStuckFrames) {
      slowFrames_ = 0;
      reversing_ = true;
      reverseFrames_ = kReverseFrames;
      hands_.letGoOfTheKeys(rt);
    }
  }

  // Switches the water on once the tanker has come in; true once it sprays.
  bool waterOn(Runtime& rt) {
    GameObject* spray = find(rt, "Tanker/Spray");
    if (!spray || !spray->parent()->activeInHierarchy()) return false;  // the tanker is on its way in
    if (spray->activeSelf()) return true;
    if (--waterRetry_ <= 0) {  // a press that did not land is tried again
      rt.press("controllers/Water/btnOn");
      waterRetry_ = 10;
    }
    return false;
  }

  GameObject* chooseTarget(Runtime& rt, GameObject& tanker) {
    auto reachable = [&](GameObject& p) {
      Local l = toLocal(tanker.transform(), p.transform().position());
      return std::min(std::hypot(l.x - kTurnRadius, l.z), std::hypot(l.x + kTurnRadius, l.z)) > kTurnRadius;
    };
    if (GameObject* p = target_.get(); p && isDry(*p) && reachable(*p)) return p;
    GameObject* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (int n = 1; n <= kPatches; ++n) {
      GameObject* p = find(rt, "Patches/patch" + std::to_string(n));
      if (!p || !isDry(*p) || !reachable(*p)) continue;
      Local l = toLocal(tanker.transform(), p->transform().position());
      float cost = std::hypot(l.x, l.z) + 6 * std::abs(std::atan2(l.x, l.z));
      if (cost < bestCost) {
        bestCost = cost;
        best = p;
      }
    }
    target_ = best;
    return best;
  }

  // The next point of the lane route still ahead, or false once the route is driven.
  bool routePoint(const Transform& tanker, vec3& point) {
    constexpr std::size_t n = std::size(kRoute);
    while (routeNext_ < n) {
      Local l = toLocal(tanker, kRoute[routeNext_]);
      if (std::hypot(l.x, l.z) > 5 && l.z > 0) break;
      ++routeNext_;  // reached or passed
    }
    if (routeNext_ >= n) return false;
    point = kRoute[routeNext_];
    return true;
  }

  DriverHands hands_;
  bool reversing_ = false;
  int reverseFrames_ = 0;
  int slowFrames_ = 0;
  int waterRetry_ = 0;
  std::size_t routeNext_ = 0;
  Ref<GameObject> target_;
};

const BotRegistrar<Level5Bot> registrar("level5");

}  // namespace
}  // namespace mw
