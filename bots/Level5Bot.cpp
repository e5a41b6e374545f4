// Plays the watering level as a person at a desktop would: the water switched on with its
// button, the mouse held on the gas pad, the arrow keys on the wheel. It drives up the west
// half of the field and down the east half, then back to any patch the spray missed.
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "bots/BotBase.h"
#include "bots/DriverHands.h"
#include "bots/Pursuit.h"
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
    bool onRoute = route_.next(t, aim);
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
      const float steer = pursuitSteer(t, aim, kWheelbase, kMaxSteer);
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

  // The nearest dry patch the tanker can reach driving forward; kept until it is done.
  GameObject* chooseTarget(Runtime& rt, GameObject& tanker) {
    const Transform& t = tanker.transform();
    if (GameObject* p = target_.get(); p && isDry(*p) && reachableForward(t, p->transform().position(), kTurnRadius))
      return p;
    std::vector<GameObject*> patches;
    for (int n = 1; n <= kPatches; ++n)
      if (GameObject* p = find(rt, "Patches/patch" + std::to_string(n)); p && isDry(*p)) patches.push_back(p);
    GameObject* best = cheapestReachable(t, patches, kTurnRadius, 6);
    target_ = best;
    return best;
  }

  DriverHands hands_;
  bool reversing_ = false;
  int reverseFrames_ = 0;
  int slowFrames_ = 0;
  int waterRetry_ = 0;
  RouteAhead route_{{std::begin(kRoute), std::end(kRoute)}, 5};
  Ref<GameObject> target_;
};

const BotRegistrar<Level5Bot> registrar("level5");

}  // namespace
}  // namespace mw
