#include "bots/Level5Bot.h"

#include "bots/LevelScreen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "driving/CarController.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "levelflow/GameDialogs.h"

namespace mw {

namespace {
constexpr float kWheelbase = 3.2f;
constexpr float kMaxSteer = 15;
constexpr float kTurnRadius = 12.5f;  // the tanker at full lock, with some margin
constexpr int kPatches = 50;
constexpr int kStuckFrames = 75;
constexpr int kReverseFrames = 100;
const char* const kTanker = "Tanker";

// Up the west half, one U-turn at the north end, down the east half: the spray bar wets three
// columns on the way up and the other two on the way down.
const vec3 kRoute[] = {{-6.5f, 0, -48}, {-6.5f, 0, 30}, {-5, 0, 36.5f}, {-1, 0, 40.5f}, {4.5f, 0, 42},
                       {10, 0, 40.5f},    {14, 0, 36.5f},  {14.5f, 0, 28},  {12, 0, 20},     {10, 0, 10},
                       {10, 0, -5},       {10, 0, -20},    {10, 0, -45}};

bool isDry(GameObject& patch) {
  auto* c = patch.getComponent<MeshCollider>();
  return c && c->enabled();
}
}  // namespace

// Presses START on the mission panel, then switches the water on; true once both are done.
bool Level5Bot::startUp(Runtime& rt) {
  if (GameObject* panel = rt.find("Mission/MD"); panel && panel->activeInHierarchy()) {
    if (--waitFrames_ <= 0) {  // a press that did not land is tried again
      rt.press("Mission/MD/LSB");
      waitFrames_ = 30;
    }
    return false;
  }
  GameObject* spray = rt.find("Tanker/Spray");
  if (!spray || !spray->parent()->activeInHierarchy()) return false;  // the tanker is on its way in
  if (spray->activeSelf()) return true;
  if (waitFrames_-- > 0) return false;
  rt.press("controllers/Water/btnOn");
  waitFrames_ = 10;
  return false;
}

GameObject* Level5Bot::chooseTarget(Runtime& rt, GameObject& tanker) {
  auto reachable = [&](GameObject& p) {
    Local l = toLocal(tanker.transform(), p.transform().position());
    float toRight = std::hypot(l.x - kTurnRadius, l.z);
    float toLeft = std::hypot(l.x + kTurnRadius, l.z);
    return std::min(toRight, toLeft) > kTurnRadius;
  };
  if (!target_.empty())
    if (GameObject* p = rt.find(target_); p && isDry(*p) && reachable(*p)) return p;
  GameObject* best = nullptr;
  float bestCost = std::numeric_limits<float>::max();
  for (int n = 1; n <= kPatches; ++n) {
    GameObject* p = rt.find("Patches/patch" + std::to_string(n));
    if (!p || !isDry(*p) || !reachable(*p)) continue;
    Local l = toLocal(tanker.transform(), p->transform().position());
    float cost = std::hypot(l.x, l.z) + 6 * std::abs(std::atan2(l.x, l.z));
    if (cost < bestCost) {
      bestCost = cost;
      best = p;
    }
  }
  target_ = best ? best->path() : std::string();
  return best;
}

bool Level5Bot::routePoint(const Transform& tanker, vec3& point) {
  constexpr std::size_t n = sizeof(kRoute) / sizeof(kRoute[0]);
  while (routeNext_ < n) {
    Local l = toLocal(tanker, kRoute[routeNext_]);
    if (std::hypot(l.x, l.z) > 5 && l.z > 0) break;
    ++routeNext_;  // reached or passed
  }
  if (routeNext_ >= n) return false;
  point = kRoute[routeNext_];
  return true;
}

// Hold the gas; to change gear, lift, click the gear pad, and hold the gas again.
void Level5Bot::pedals(Runtime& rt) {
  switch (pedal_) {
    case Pedal::Idle:
      if (hands_.mouse(rt, true, "Pads/Gas")) pedal_ = Pedal::Gas;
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
    case Pedal::Gas: return;
  }
}

void Level5Bot::frame(Runtime& rt) {
  World& w = rt.world();
  if (startTime_ < 0) startTime_ = w.time().time;
  GameObject* tanker = rt.find(kTanker);
  if (!tanker || won_) return;
  if (!startUp(rt)) return;
  if (successShown(w, find_)) {
    won_ = true;
    winTime_ = w.time().time - startTime_;
    return;
  }
  if (pedal_ != Pedal::Gas) {
    pedals(rt);
    return;
  }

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
    hands_.steerTo(rt, kTanker, toLocal(t, aim).x > 0 ? -270.0f : 270.0f);
    if (--reverseFrames_ <= 0) {
      reversing_ = false;
      pedal_ = Pedal::LiftForGear;
    }
    return;
  }

  if (!onRoute && !target) {
    hands_.steerTo(rt, kTanker, 0);  // nothing in reach: straighten out until a patch comes into reach
  } else {
    Local l = toLocal(t, aim);
    float d2 = std::max(l.x * l.x + l.z * l.z, 1.0f);
    float steer = std::atan(kWheelbase * 2 * l.x / d2) * kRad2Deg;  // pure pursuit
    if (l.z < 0) steer = l.x >= 0 ? kMaxSteer : -kMaxSteer;
    steer = std::clamp(steer * 1.3f, -kMaxSteer, kMaxSteer);
    hands_.steerTo(rt, kTanker, steer * car->divider);
  }

  float speed = glm::length(body->velocity());
  slowFrames_ = speed < 0.4f ? slowFrames_ + 1 : 0;
  if (slowFrames_ > kStuckFrames) {
    slowFrames_ = 0;
    reversing_ = true;
    reverseFrames_ = kReverseFrames;
    pedal_ = Pedal::LiftForGear;
    hands_.letGoOfTheKeys(rt);
  }
}

}  // namespace mw
