// Plays the yard-clearing level as a person at a desktop would: the mouse held on the gas
// pad, the gear pad for reverse, the arrow keys on the wheel. For each stone still in the
// yard it comes round behind it, lines the blade up with the skip and pushes it in; when a
// stone slips off the blade, or the skip's wall stops it, it backs out and tries again.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "bots/BotBase.h"
#include "bots/DriverHands.h"
#include "driving/CarController.h"
#include "driving/Rotation.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "tasks/earthworks/stoneRemover.h"

namespace mw {
namespace {

constexpr float kWheelbase = 2.6f;
constexpr float kTurnRadius = 7;   // the dozer at full lock, with some margin
constexpr float kLineUp = 6;       // from the dozer's origin to the stone when lined up
constexpr float kStage = 22;       // behind the stone, where the run-up starts
constexpr float kBladeHalf = 1.3f; // a stone further out than this has slipped off
constexpr int kStones = 10;
constexpr int kBackOutFrames = 120;
constexpr int kTurnSwing = 50;  // frames of each half of a turn on the spot
constexpr int kStuckFrames = 50;
constexpr int kStageFrames = 600;  // circling the run-up point this long: back off and start over
const vec3 kSkip{0, 0, 31};        // a point well inside the skip
constexpr float kYardHalfWidth = 27, kYardSouth = -56;  // inside the fence, with room to turn

bool inYard(GameObject& stone) {
  auto* counter = stone.getComponent<stoneRemover>();
  return counter && counter->enabled();
}

class Level15Bot : public BotBase {
  // Back out straight, reverse (or drive) to a point well behind the stone on its line to the
  // skip, come up that line, push.
  enum class Phase { BackOut, Stage, Turn, Align, Push };

  void play(Runtime& rt) override {
    GameObject* dozer = find(rt, "Dozer");
    if (!dozer || !dozer->activeInHierarchy()) return;
    auto* car = dozer->getComponent<CarController>();
    auto* body = dozer->getComponent<Rigidbody>();
    if (!car || !body) return;
    Transform& t = dozer->transform();
    maxSteer_ = Rotation::kLimit / car->divider;
    divider_ = car->divider;

    // A stone just gone in, or the dozer held up by a wall or the fence: back out first.
    slowFrames_ = glm::length(body->velocity()) < 0.5f ? slowFrames_ + 1 : 0;
    if (phase_ != Phase::BackOut && ((target_.get() && !inYard(*target_)) || slowFrames_ > kStuckFrames)) backOut(rt);
    if (phase_ == Phase::BackOut) {
      if (!hands_.feet(rt, {.gas = true, .reverse = !backedInto_})) return;
      hands_.steerTo(rt, *dozer, 0);
      if (--backFrames_ <= 0) phase_ = Phase::Stage;
      return;
    }
    GameObject* stone = chooseStone(rt, *dozer);
    if (!stone) return;
    const vec3 s = stone->transform().position();
    const vec3 d = glm::normalize(vec3(kSkip.x - s.x, 0, kSkip.z - s.z));
    const vec3 p = t.position() - s;
    const float u = glm::dot(vec3(p.x, 0, p.z), d), side = glm::dot(vec3(p.x, 0, p.z), vec3(d.z, 0, -d.x));
    const Local ahead = toLocal(t, t.position() + d);
    const float headingOff = std::abs(std::atan2(ahead.x, ahead.z));

    if (phase_ == Phase::Stage) {
      if (++stageFrames_ > kStageFrames) {
        backOut(rt);
        return;
      }
      const vec3 stage = s - d * runUp(s, d);
      const Local at = toLocal(t, stage);
      // Backs to it when it is behind (past a stone in the way, not into it), drives round to
      // it when it is ahead.
      const bool back = at.z < 0;
      if (!hands_.feet(rt, {.gas = true, .reverse = back})) return;
      vec3 aim = stage;
      if (back) {
        if (const float blocked = blockerBehind(rt, t, stage); blocked != 0)
          aim = t.position() - t.forward() * 8.0f + t.right() * (blocked > 0 ? -4.0f : 4.0f);
      } else if (!reachable(t, stage)) {
        aim = t.position() + t.forward() * 10.0f;  // straight on until it is
      }
      pursue(rt, *dozer, aim);
      if (std::hypot(at.x, at.z) < 3) {
        phase_ = headingOff < 0.9f ? Phase::Align : Phase::Turn;  // a turn on the spot only when far off
        turnFrames_ = 0;
        stageFrames_ = 0;
      }
      return;
    }
    if (phase_ == Phase::Turn) {
      // Turned on the spot toward the skip: forward on one lock, back on the other.
      if (headingOff < 0.4f) {
        phase_ = std::abs(side) < 2.5f ? Phase::Align : Phase::Stage;  // turned off the line: back onto it
        return;
      }
      const bool toRight = ahead.x > 0, back = (turnFrames_ / kTurnSwing) % 2 == 1;
      if (!hands_.feet(rt, {.gas = true, .reverse = back})) return;
      ++turnFrames_;
      hands_.steerTo(rt, *dozer, (toRight != back ? 1.0f : -1.0f) * Rotation::kLimit);
      return;
    }
    if (!hands_.feet(rt, {.gas = true})) return;
    if (phase_ == Phase::Align) {
      if (u > -kLineUp - 2 && std::abs(side) < 1.0f && headingOff < 0.6f) {  // on the blade
        phase_ = Phase::Push;
      } else if (u > -kLineUp) {
        phase_ = Phase::Stage;  // came up off the line: back along it and try again
        return;
      } else {
        pursue(rt, *dozer, s + d * std::min(u + std::max(8.0f, 2 * std::abs(side)), -kLineUp + 1));
        return;
      }
    }
    const Local l = toLocal(t, s);
    pursue(rt, *dozer, s + d * 6.0f);
    if (std::abs(l.x) > kBladeHalf || l.z < 2 || l.z > kLineUp + 3) backOut(rt);  // slipped off the blade
  }

  void backOut(Runtime& rt) {
    backedInto_ = hands_.feetNow().reverse;  // held up while reversing: get out forward
    phase_ = Phase::BackOut;
    backFrames_ = kBackOutFrames;
    stageFrames_ = 0;
    slowFrames_ = 0;
    target_ = nullptr;
    hands_.letGoOfTheKeys(rt);
  }

  void pursue(Runtime& rt, GameObject& dozer, vec3 aim) {
    Local l = toLocal(dozer.transform(), aim);
    float d2 = std::max(l.x * l.x + l.z * l.z, 1.0f);
    float steer = std::atan(kWheelbase * 2 * l.x / d2) * kRad2Deg;  // pure pursuit
    if (l.z < 0) steer = l.x >= 0 ? maxSteer_ : -maxSteer_;
    steer = std::clamp(steer * 1.3f, -maxSteer_, maxSteer_);
    hands_.steerTo(rt, dozer, steer * divider_);
  }

  // The side (right positive) of the nearest stone in the way of backing straight to `to`, or 0.
  float blockerBehind(Runtime& rt, const Transform& t, vec3 to) {
    const Local goal = toLocal(t, to);
    float nearest = 0, side = 0;
    for (int n = 1; n <= kStones; ++n) {
      GameObject* s = find(rt, "Stones/stone" + std::to_string(n));
      if (!s || !inYard(*s)) continue;
      Local l = toLocal(t, s->transform().position());
      const float off = l.x - goal.x * l.z / std::min(goal.z, -1.0f);
      if (l.z < -1 && l.z > std::max(goal.z, -10.0f) && std::abs(off) < 2.5f && (nearest == 0 || l.z > nearest)) {
        nearest = l.z;
        side = off >= 0 ? 1.0f : -1.0f;
      }
    }
    return side;
  }

  // As long a run-up as fits inside the fence.
  static float runUp(vec3 s, vec3 d) {
    float r = kStage;
    while (r > kLineUp + 4) {
      vec3 at = s - d * r;
      if (std::abs(at.x) < kYardHalfWidth && at.z > kYardSouth) break;
      r -= 1;
    }
    return r;
  }

  static bool reachable(const Transform& t, vec3 p) {
    Local l = toLocal(t, p);
    return std::min(std::hypot(l.x - kTurnRadius, l.z), std::hypot(l.x + kTurnRadius, l.z)) > kTurnRadius;
  }

  // The stone nearest by the way there; kept until it is in the skip or slips away.
  GameObject* chooseStone(Runtime& rt, GameObject& dozer) {
    if (GameObject* s = target_.get(); s && inYard(*s)) return s;
    GameObject* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (int n = 1; n <= kStones; ++n) {
      GameObject* s = find(rt, "Stones/stone" + std::to_string(n));
      if (!s || !inYard(*s)) continue;
      Local l = toLocal(dozer.transform(), s->transform().position());
      float cost = std::hypot(l.x, l.z) + 6 * std::abs(std::atan2(l.x, l.z));
      if (cost < bestCost) {
        bestCost = cost;
        best = s;
      }
    }
    target_ = best;
    phase_ = Phase::Stage;
    return best;
  }

  DriverHands hands_;
  Phase phase_ = Phase::Stage;
  int backFrames_ = 0;
  int turnFrames_ = 0;
  int stageFrames_ = 0;
  bool backedInto_ = false;
  int slowFrames_ = 0;
  float maxSteer_ = 30;
  float divider_ = 1;
  Ref<GameObject> target_;
};

const BotRegistrar<Level15Bot> registrar("level15");

}  // namespace
}  // namespace mw
