#include "bots/Level4Bot.h"

#include "bots/LevelScreen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "driving/CarController.h"
#include "driving/Rotation.h"
#include "engine/core/world.h"
#include "engine/runtime/runtime.h"
#include "levelflow/GameDialogs.h"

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

}  // namespace



// The nearest mound the roller can reach driving forward: not inside either circle it
// would drive at full lock. The current target is kept until it is done.
GameObject* Level4Bot::chooseTarget(Runtime& rt, GameObject& roller) {
  World& w = rt.world();
  auto reachable = [&](GameObject& m) {
    Local l = toLocal(roller.transform(), m.transform().position());
    float toRight = std::hypot(l.x - kTurnRadius, l.z);
    float toLeft = std::hypot(l.x + kTurnRadius, l.z);
    return std::min(toRight, toLeft) > kTurnRadius;
  };
  if (GameObject* m = target_.get(); m && m->activeInHierarchy() && reachable(*m)) return m;
  GameObject* best = nullptr;
  float bestCost = std::numeric_limits<float>::max();
  for (int n = 1; n <= kMounds; ++n) {
    GameObject* m = find_.active(w, moundName(n));
    if (!m || !reachable(*m)) continue;
    Local l = toLocal(roller.transform(), m->transform().position());
    float cost = std::hypot(l.x, l.z) + kTurnCost * std::abs(std::atan2(l.x, l.z));
    if (cost < bestCost) {
      bestCost = cost;
      best = m;
    }
  }
  target_ = best;
  return best;
}

void Level4Bot::frame(Runtime& rt) {
  World& w = rt.world();
  if (startTime_ < 0) startTime_ = w.time().time;
  // The level opens behind its mission panel: press its start button, then wait for the roller.
  if (start_.stillBriefing(rt, find_)) return;
  GameObject* roller = find_.path(w, "Roller");
  if (!roller || !roller->activeInHierarchy()) return;
  if (!won_) {
    if (successShown(w, find_)) {
      won_ = true;
      winTime_ = w.time().time - startTime_;
    }
  }

  // Pedals: hold the gas; to change gear, lift, click the gear pad, and hold the gas again.
  switch (pedal_) {
    case Pedal::Idle:
      hands_.mouse(rt, true, "Pads/Gas");
      pedal_ = Pedal::Gas;
      return;
    case Pedal::LiftForGear:
      hands_.mouse(rt, false, "Pads/Gas");
      pedal_ = Pedal::PressGear;
      return;
    case Pedal::PressGear:
      hands_.mouse(rt, true, "Pads/Gear");
      pedal_ = Pedal::ReleaseGear;
      return;
    case Pedal::ReleaseGear:
      hands_.mouse(rt, false, "Pads/Gear");
      pedal_ = Pedal::Idle;
      return;
    case Pedal::Gas: break;
  }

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
      GameObject* m = find_.active(w, moundName(n));
      if (!m) continue;
      Local l = toLocal(t, m->transform().position());
      if (float d = std::hypot(l.x, l.z); d < nearest) {
        nearest = d;
        nearestX = l.x;
      }
    }
    hands_.steerTo(rt, "Roller", nearestX < 0 ? -Rotation::kLimit : Rotation::kLimit);
    if (--reverseFrames_ <= 0) {
      reversing_ = false;
      pedal_ = Pedal::LiftForGear;
    }
    return;
  }

  // Nothing in reach: drive straight on for a while, so the next mound is well outside the
  // turning circle when it comes into reach instead of just on its edge.
  if (!target) straightFrames_ = kStraightFrames;
  if (straightFrames_ > 0) {
    --straightFrames_;
    hands_.steerTo(rt, "Roller", 0);
  } else {
    const float maxSteer = Rotation::kLimit / car->divider;
    Local l = toLocal(t, target->transform().position());
    float d2 = std::max(l.x * l.x + l.z * l.z, 1.0f);
    float steer = std::atan(kWheelbase * 2 * l.x / d2) * kRad2Deg;  // pure pursuit
    if (l.z < 0) steer = l.x >= 0 ? maxSteer : -maxSteer;
    steer = std::clamp(steer * 1.3f, -maxSteer, maxSteer);
    hands_.steerTo(rt, "Roller", steer * car->divider);
  }

  // Slow without a mound shrinking: pressed against a fence or a mound's corner. Back out.
  float mud = 0;
  for (int n = 1; n <= kMounds; ++n)
    if (GameObject* m = find_.active(w, moundName(n))) mud += m->transform().localScale().y;
  const bool flattening = mud < lastMud_;
  lastMud_ = mud;
  float speed = glm::length(body->velocity());
  slowFrames_ = speed < 0.4f && !flattening ? slowFrames_ + 1 : 0;
  if (slowFrames_ > kStuckFrames) {
    slowFrames_ = 0;
    reversing_ = true;
    reverseFrames_ = kReverseFrames;
    pedal_ = Pedal::LiftForGear;
    hands_.key(rt, false, false);
    hands_.key(rt, true, false);
  }
}

}  // namespace mw
