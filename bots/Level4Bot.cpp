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
constexpr float kMaxSteer = 15;
constexpr float kTurnRadius = 12.5f;  // the roller at full lock, with some margin
constexpr float kKeyStep = 8;          // degrees of wheel per frame at full axis
constexpr float kAxisRamp = 3;         // axis units per second, up and down
constexpr int kStuckFrames = 75;
constexpr int kReverseFrames = 100;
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



// Turns the wheel with the keys toward `wantedTotal`, letting go early enough that the
// axis running back to zero lands on it.
void Level4Bot::steerTo(Runtime& rt, float wantedTotal) {
  auto* wheel = find_.path(rt.world(), "Roller")->getComponent<Rotation>();
  float axis = Input::get().axis("Horizontal");
  float perFrame = kAxisRamp * rt.dt();
  float coast = kKeyStep * axis * std::abs(axis) / (2 * perFrame);
  float predicted = wheel->total + coast;
  constexpr float kSlack = 6;
  hands_.key(rt, true, predicted < wantedTotal - kSlack);
  hands_.key(rt, false, predicted > wantedTotal + kSlack);
}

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
    float cost = std::hypot(l.x, l.z) + 4 * std::abs(std::atan2(l.x, l.z));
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
    // Back out with the wheel turned away from where it was heading.
    steerTo(rt, target && toLocal(t, target->transform().position()).x > 0 ? -270.0f : 270.0f);
    if (--reverseFrames_ <= 0) {
      reversing_ = false;
      pedal_ = Pedal::LiftForGear;
    }
    return;
  }

  if (!target) {
    steerTo(rt, 0);  // nothing in reach: straighten out until a mound comes into reach
  } else {
    Local l = toLocal(t, target->transform().position());
    float d2 = std::max(l.x * l.x + l.z * l.z, 1.0f);
    float steer = std::atan(kWheelbase * 2 * l.x / d2) * kRad2Deg;  // pure pursuit
    if (l.z < 0) steer = l.x >= 0 ? kMaxSteer : -kMaxSteer;
    steer = std::clamp(steer * 1.3f, -kMaxSteer, kMaxSteer);
    steerTo(rt, steer * car->divider);
  }

  // Stuck against something that is not a mound being flattened: back out.
  bool flattening = false;
  for (int n = 1; n <= kMounds && !flattening; ++n) {
    GameObject* m = find_.active(w, moundName(n));
    if (!m) continue;
    Local l = toLocal(t, m->transform().position());
    flattening = std::abs(l.x) < 2.2f && l.z > 0 && l.z < 9;
  }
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
