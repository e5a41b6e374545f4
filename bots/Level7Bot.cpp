// Plays the crane level as a person at a desktop would: drives to the yellow mark with the
// gas and brake pads, presses FIX, drags the ARM and ROPE sliders to hook a pillar, lifts it,
// presses DRIVE, backs the crane up in reverse until the pillar reaches the green cube.
#include <algorithm>
#include <string>

#include "bots/BotBase.h"
#include "bots/DriverHands.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "levelflow/TimeController.h"

namespace mw {
namespace {

constexpr float kStopZ = -3.4f;  // the yellow mark, where the stack is in the arm's reach
constexpr float kLifted = 3.0f;  // rope length that carries the pillar at the cube's height
constexpr float kGiveUpZ = -34;  // backed past the cube: something went wrong
constexpr float kArmReach = 6.75f;  // metres the hook travels over the arm slider's range

class Level7Bot : public BotBase {
  enum class Stage { Drive, Brake, Fix, Reach, Lower, Lift, Free, Reverse, Wait };

  void play(Runtime& rt) override {
    GameObject* crane = find(rt, "Crane");
    if (!crane || !crane->activeInHierarchy()) return;
    if (wait_ > 0) {
      --wait_;
      return;
    }
    auto* body = crane->getComponent<Rigidbody>();
    GameObject* hook = find(rt, "Crane/BoomMount/Arm/Hook");
    GameObject* ropeSlider = find(rt, "CraneUI/Rope");
    GameObject* armSlider = find(rt, "CraneUI/Arm");
    if (!body || !hook || !ropeSlider || !armSlider) return;
    const Slider& rope = *ropeSlider->getComponent<Slider>();
    const Slider& arm = *armSlider->getComponent<Slider>();
    const float z = crane->transform().position().z;
    const float speed = glm::length(body->velocity());

    switch (stage_) {
      case Stage::Drive:
        hands_.feet(rt, {.gas = true});
        steer(rt, *crane, false);
        // Lift off a little before the mark: the crane rolls on.
        if (z + 0.6f * speed < kStopZ) return;
        hands_.letGoOfTheKeys(rt);
        stage_ = Stage::Brake;
        return;
      case Stage::Brake:
        if (!hands_.feet(rt, {.brake = true}) || speed > 0.05f) return;
        stage_ = Stage::Fix;
        return;
      case Stage::Fix:
        if (!hands_.feet(rt, {})) return;
        rt.press("CraneUI/Fix");
        reach_ = reachToNearestPillar(rt, *hook);
        stage_ = Stage::Reach;
        wait_ = 20;
        return;
      case Stage::Reach:
        if (!hands_.dragToward(rt, arm, reach_, 6)) return;
        hands_.letGoOfTheSlider(rt);
        stage_ = Stage::Lower;
        wait_ = 10;
        return;
      case Stage::Lower:
        // Let the rope out slowly until the hook takes a pillar (the LOADED lamp lights).
        if (TimeController::Percentage >= 50) {
          stage_ = Stage::Lift;
        } else if (rope.value() >= rope.maxValue - 0.01f) {
          hands_.letGoOfTheSlider(rt);  // nothing under the hook: try a little further out
          reach_ = std::max(0.0f, reach_ - 0.1f);
          stage_ = Stage::Reach;
        } else {
          hands_.dragToward(rt, rope, rope.maxValue, 2);
        }
        return;
      case Stage::Lift:
        if (!hands_.dragToward(rt, rope, kLifted, 4)) return;
        hands_.letGoOfTheSlider(rt);
        stage_ = Stage::Free;
        wait_ = 10;
        return;
      case Stage::Free:
        rt.press("CraneUI/Fix");  // DRIVE
        stage_ = Stage::Reverse;
        wait_ = 10;
        return;
      case Stage::Reverse:
        if (TimeController::Percentage >= 75 || z < kGiveUpZ) {
          hands_.letGoOfTheKeys(rt);
          stage_ = Stage::Wait;
          return;
        }
        if (hands_.feet(rt, {.gas = true, .reverse = true})) steer(rt, *crane, true);
        return;
      case Stage::Wait:
        hands_.feet(rt, {});
        return;
    }
  }

  // Keeps the crane on the track (x = 0, heading along z) with the arrow keys, looking a few
  // metres along the way it is going.
  void steer(Runtime& rt, GameObject& crane, bool reversing) {
    const Transform& t = crane.transform();
    float err = t.position().x + (reversing ? -5.0f : 5.0f) * t.forward().x;
    hands_.key(rt, false, err > 0.15f);
    hands_.key(rt, true, err < -0.15f);
  }

  // The arm setting that reaches the nearest pillar ahead of the hook's resting point.
  float reachToNearestPillar(Runtime& rt, GameObject& hook) {
    float best = 2;
    for (int n = 1; n <= 3; ++n) {
      GameObject* p = find(rt, "Pillars/pillar" + std::to_string(n));
      if (!p) continue;
      float need = (hook.transform().position().z - p->transform().position().z) / kArmReach;
      if (need >= 0 && need <= 1 && need < best) best = need;
    }
    return best <= 1 ? best : 0.3f;
  }

  DriverHands hands_;
  Stage stage_ = Stage::Drive;
  int wait_ = 0;
  float reach_ = 0;
};

const BotRegistrar<Level7Bot> registrar("level7");

}  // namespace
}  // namespace mw
