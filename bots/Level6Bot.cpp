#include "bots/Level6Bot.h"

#include "bots/LevelScreen.h"

#include <algorithm>
#include <cmath>

#include "driving/BucketControl.h"
#include "driving/CarController.h"
#include "driving/Rotation.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "levelflow/GameDialogs.h"

namespace mw {

namespace {
constexpr float kWheelbase = 2.8f;
const char* const kLoader = "Loader";
const char* const kBucket = "Loader/Arm/Wrist/Bucket";
constexpr float kTipTo = -30;      // degrees: past the pour threshold of about -21
constexpr float kInsideBed = 4.2f;  // half the square, well inside the boards, where the bucket stops

bool loaded(Runtime& rt) {
  GameObject* load = rt.find("Loader/Arm/Wrist/Bucket/ConcreteLoad");
  return load && load->transform().localScale().x > 1;
}
}  // namespace

void Level6Bot::enter(Phase p, double now) {
  phase_ = p;
  phaseStart_ = now;
}

// One mouse event a frame: lift what should be lifted, change gear, then press.
void Level6Bot::pedals(Runtime& rt) {
  if (gearClickDown_) {
    hands_.mouse(rt, false, "Pads/Gear");
    gearClickDown_ = false;
    feet_.reverse = !feet_.reverse;
    return;
  }
  bool gearWrong = want_.reverse != feet_.reverse;
  if (feet_.gas && (!want_.gas || gearWrong)) {
    hands_.mouse(rt, false, "Pads/Gas");
    feet_.gas = false;
  } else if (feet_.brake && (!want_.brake || gearWrong)) {
    hands_.mouse(rt, false, "Pads/Brake");
    feet_.brake = false;
  } else if (gearWrong) {
    gearClickDown_ = hands_.mouse(rt, true, "Pads/Gear");
  } else if (want_.gas && !feet_.gas) {
    feet_.gas = hands_.mouse(rt, true, "Pads/Gas");
  } else if (want_.brake && !feet_.brake) {
    feet_.brake = hands_.mouse(rt, true, "Pads/Brake");
  }
}

void Level6Bot::steerAt(Runtime& rt, vec3 point) {
  GameObject* loader = rt.find(kLoader);
  auto* car = loader->getComponent<CarController>();
  Local l = toLocal(loader->transform(), point);
  float d2 = std::max(l.x * l.x + l.z * l.z, 1.0f);
  const float fullLock = Rotation::kLimit / car->divider;  // degrees at the wheels
  float steer = std::atan(kWheelbase * 2 * l.x / d2) * kRad2Deg;  // pure pursuit
  if (l.z < 0) steer = l.x >= 0 ? fullLock : -fullLock;
  steer = std::clamp(steer * 1.3f, -fullLock, fullLock);
  hands_.steerTo(rt, kLoader, steer * car->divider);
}

void Level6Bot::frame(Runtime& rt) {
  World& w = rt.world();
  const double now = w.time().time;
  if (startTime_ < 0) startTime_ = now;
  if (won_ || start_.stillBriefing(rt, find_)) return;
  GameObject* loader = rt.find(kLoader);
  GameObject* bucket = rt.find(kBucket);
  GameObject* heap = rt.find("ConHeap");
  GameObject* bed = rt.find("MixerArea/Bed");
  if (!loader || !loader->activeInHierarchy() || !bucket || !heap || !bed) return;
  if (successShown(w, find_)) {
    won_ = true;
    winTime_ = now - startTime_;
    return;
  }
  auto* body = loader->getComponent<Rigidbody>();
  auto* tilt = loader->getComponent<BucketControl>();
  const float speed = glm::length(body->velocity());
  const double inPhase = now - phaseStart_;
  const vec3 bucketAt = bucket->transform().position();
  const vec3 bedAt = bed->transform().position();

  switch (phase_) {
    case Phase::ToHeap:
      want_ = {true, false, false};
      steerAt(rt, heap->transform().position());
      if (loaded(rt)) enter(Phase::BackOut, now);
      break;
    case Phase::BackOut:
      want_ = {inPhase < 2.2, inPhase >= 2.2, true};
      hands_.steerTo(rt, kLoader, 0);
      if (inPhase > 2.6 && speed < 0.5f) enter(Phase::ToMixer, now);
      break;
    case Phase::ToMixer: {
      want_ = {true, false, false};
      steerAt(rt, bedAt);
      // Lift off the gas a little early: the loader rolls on while the brake bites.
      float reach = kInsideBed + 0.4f * speed;
      if (std::abs(bucketAt.x - bedAt.x) < reach && std::abs(bucketAt.z - bedAt.z) < reach) enter(Phase::Halt, now);
      break;
    }
    case Phase::Halt:
      want_ = {false, true, false};
      hands_.steerTo(rt, kLoader, 0);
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
        enter(poured_ >= 2 ? Phase::Wait : Phase::BackOff, now);
      }
      break;
    case Phase::BackOff:
      want_ = {inPhase < 2.5, inPhase >= 2.5, true};
      hands_.steerTo(rt, kLoader, 0);
      if (inPhase > 3.0 && speed < 0.5f) enter(Phase::ToHeap, now);
      break;
    case Phase::Wait:
      want_ = {false, true, false};
      break;
  }
  pedals(rt);
}

}  // namespace mw
