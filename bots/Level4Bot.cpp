// Plays the levelling level as a person at a desktop would: the mouse held on the gas pad,
// the arrow keys on the steering wheel, the gear pad to back out of a corner.
#include <cmath>
#include <limits>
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
constexpr float kTurnCost = 6;    // metres a radian of turning counts, as the guide arrow weighs it
constexpr int kStuckFrames = 75;
constexpr int kReverseFrames = 150;
constexpr int kStraightFrames = 60;
constexpr int kMounds = 28;

const std::string& moundName(int n) {
  static const auto names = [] {
    std::vector<std::string> v;
    for (int i = 1; i <= kMounds; ++i) v.push_back("mud" + std::to_string(i));
    return v;
  }();
  return names[static_cast<std::size_t>(n - 1)];
}

class Level4Bot : public BotBase {
  void play(Runtime& rt) override {
    GameObject* roller = find(rt, "Roller");
    if (!roller || !roller->activeInHierarchy()) return;
    // Hold the gas, forward or in reverse; the frames that change gear do nothing else.
    if (!hands_.feet(rt, {.gas = true, .reverse = reversing_})) return;

    auto* car = roller->getComponent<CarController>();
    auto* body = roller->getComponent<Rigidbody>();
    if (!car || !body) return;
    Transform& t = roller->transform();
    GameObject* target = chooseTarget(rt, *roller);

    if (reversing_) {
      // Back out with the wheel turned to the side of the nearest mound, so the nose swings
      // away from the one it caught on.
      float nearestX = 0, nearest = std::numeric_limits<float>::max();
      for (int n = 1; n <= kMounds; ++n) {
        GameObject* m = findActive(rt, moundName(n));
        if (!m) continue;
        Local l = toLocal(t, m->transform().position());
        if (float d = std::hypot(l.x, l.z); d < nearest) {
          nearest = d;
          nearestX = l.x;
        }
      }
      hands_.steerTo(rt, *roller, nearestX < 0 ? -Rotation::kLimit : Rotation::kLimit);
      if (--reverseFrames_ <= 0) reversing_ = false;
      return;
    }

    // Nothing in reach: drive straight on for a while, so the next mound is well outside the
    // turning circle when it comes into reach instead of just on its edge.
    if (!target) straightFrames_ = kStraightFrames;
    if (straightFrames_ > 0) {
      --straightFrames_;
      hands_.steerTo(rt, *roller, 0);
    } else {
      const float maxSteer = Rotation::kLimit / car->divider;
      const float steer = pursuitSteer(t, target->transform().position(), kWheelbase, maxSteer);
      hands_.steerTo(rt, *roller, steer * car->divider);
    }

    // Slow without a mound shrinking: pressed against a fence or a mound's corner. Back out.
    float mud = 0;
    for (int n = 1; n <= kMounds; ++n)
      if (GameObject* m = findActive(rt, moundName(n))) mud += m->transform().localScale().y;
    const bool flattening = mud < lastMud_;
    lastMud_ = mud;
    float speed = glm::length(body->velocity());
    slowFrames_ = speed < 0.4f && !flattening ? slowFrames_ + 1 : 0;
    if (slowFrames_ > kStuckFrames) {
      slowFrames_ = 0;
      reversing_ = true;
      reverseFrames_ = kReverseFrames;
      hands_.letGoOfTheKeys(rt);
    }
  }

  // The nearest mound the roller can reach driving forward; the current one is kept until
  // it is done.
  GameObject* chooseTarget(Runtime& rt, GameObject& roller) {
    const Transform& t = roller.transform();
    if (GameObject* m = target_.get();
        m && m->activeInHierarchy() && reachableForward(t, m->transform().position(), kTurnRadius))
      return m;
    std::vector<GameObject*> mounds;
    for (int n = 1; n <= kMounds; ++n)
      if (GameObject* m = findActive(rt, moundName(n))) mounds.push_back(m);
    GameObject* best = cheapestReachable(t, mounds, kTurnRadius, kTurnCost);
    target_ = best;
    return best;
  }

  bool reversing_ = false;
  int reverseFrames_ = 0;
  int slowFrames_ = 0;
  int straightFrames_ = 0;
  float lastMud_ = 0;  // the mounds' heights summed, last frame
  Ref<GameObject> target_;

 protected:
  DriverHands hands_;
};

// The same player with a game controller in the hands: the right trigger for gas, the left
// stick to steer, A for the gear.
class Level4GamepadBot : public Level4Bot {
 public:
  Level4GamepadBot() { hands_.useGamepad(true); }
};

const BotRegistrar<Level4Bot> registrar("level4");
const BotRegistrar<Level4GamepadBot> gamepadRegistrar("level4/gamepad");

}  // namespace
}  // namespace mw
