// Plays the concrete level as a person at a desktop would: the mouse on the gas, brake and
// gear pads, the arrow keys on the wheel and I / K on the bucket. It scoops a load at the
// concrete heap, backs out, drives to the formwork, stops, tips the load onto the bed, curls
// up and backs off; twice.
#include <algorithm>
#include <cmath>

#include "bots/BotBase.h"
#include "bots/DriverHands.h"
#include "driving/BucketControl.h"
#include "driving/CarController.h"
#include "driving/Rotation.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"

namespace mw {
namespace {

constexpr float kWheelbase = 2.8f;
constexpr float kTipTo = -30;       // degrees: past the pour threshold of about -21
constexpr float kInsideBed = 4.2f;  // half the square, well inside the boards, where the bucket stops
constexpr int kLoads = 2;

class Level6Bot : public BotBase {
  enum class Phase { ToHeap, BackOut, ToMixer, Halt, Tip, Settle, Curl, BackOff, Wait };

  void play(Runtime& rt) override {
    GameObject* loader = find(rt, "Loader");
    GameObject* bucket = find(rt, "Loader/Arm/Wrist/Bucket");
    GameObject* load = find(rt, "Loader/Arm/Wrist/Bucket/ConcreteLoad");
    GameObject* heap = find(rt, "ConHeap");
    GameObject* bed = find(rt, "MixerArea/Bed");
    if (!loader || !loader->activeInHierarchy() || !bucket || !load || !heap || !bed) return;
    auto* body = loader->getComponent<Rigidbody>();
    auto* tilt = loader->getComponent<BucketControl>();
    const double now = elapsed(rt);
    const float speed = glm::length(body->velocity());
    const double inPhase = now - phaseStart_;
    const vec3 bucketAt = bucket->transform().position();
    const vec3 bedAt = bed->transform().position();

    switch (phase_) {
      case Phase::ToHeap:
        want_ = {.gas = true};
        steerAt(rt, *loader, heap->transform().position());
        if (load->transform().localScale().x > 1) enter(Phase::BackOut, now);
        break;
      case Phase::BackOut:
        want_ = {inPhase < 2.2, inPhase >= 2.2, true};
        hands_.steerTo(rt, *loader, 0);
        if (inPhase > 2.6 && speed < 0.5f) enter(Phase::ToMixer, now);
        break;
      case Phase::ToMixer: {
        want_ = {.gas = true};
        steerAt(rt, *loader, bedAt);
        // Lift off the gas a little early: the loader rolls on while the brake bites.
        float reach = kInsideBed + 0.4f * speed;
        if (std::abs(bucketAt.x - bedAt.x) < reach && std::abs(bucketAt.z - bedAt.z) < reach) enter(Phase::Halt, now);
        break;
      }
      case Phase::Halt:
        want_ = {.brake = true};
        hands_.steerTo(rt, *loader, 0);
        if (speed < 0.2f) enter(Phase::Tip, now);
        break;
      case Phase::Tip:
        hands_.hold(rt, Key::K, tilt->angle > kTipTo);
        if (tilt->angle <= kTipTo) {
          hands_.hold(rt, Key::K, false);
          ++poured_;
          enter(Phase::Settle, now);
        }
        break;
      case Phase::Settle:
        if (inPhase > 1.0) enter(Phase::Curl, now);
        break;
      case Phase::Curl:
        hands_.hold(rt, Key::I, tilt->angle < 0);
        if (tilt->angle >= 0) {
          hands_.hold(rt, Key::I, false);
          enter(poured_ >= kLoads ? Phase::Wait : Phase::BackOff, now);
        }
        break;
      case Phase::BackOff:
        want_ = {inPhase < 2.5, inPhase >= 2.5, true};
        hands_.steerTo(rt, *loader, 0);
        if (inPhase > 3.0 && speed < 0.5f) enter(Phase::ToHeap, now);
        break;
      case Phase::Wait:
        want_ = {.brake = true};
        break;
    }
    hands_.feet(rt, want_);
  }

  void steerAt(Runtime& rt, GameObject& loader, vec3 point) {
    auto* car = loader.getComponent<CarController>();
    Local l = toLocal(loader.transform(), point);
    float d2 = std::max(l.x * l.x + l.z * l.z, 1.0f);
    const float fullLock = Rotation::kLimit / car->divider;  // degrees at the wheels
    float steer = std::atan(kWheelbase * 2 * l.x / d2) * kRad2Deg;  // pure pursuit
    if (l.z < 0) steer = l.x >= 0 ? fullLock : -fullLock;
    steer = std::clamp(steer * 1.3f, -fullLock, fullLock);
    hands_.steerTo(rt, loader, steer * car->divider);
  }

  void enter(Phase p, double now) {
    phase_ = p;
    phaseStart_ = now;
  }

  DriverHands hands_;
  Phase phase_ = Phase::ToHeap;
  Feet want_;
  double phaseStart_ = 0;
  int poured_ = 0;
};

const BotRegistrar<Level6Bot> registrar("level6");

}  // namespace
}  // namespace mw
