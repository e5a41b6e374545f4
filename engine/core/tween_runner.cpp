/*
 * Keeps the running tweens and advances them once per run() call: wait out the delay, capture the
 * start value, ease, write through the Transform, then send the completion message. That message
 * can call back into start() or stop(), so during a pass entries are only appended or marked done,
 * and the erase comes after the loop. clear() and dropDestroyed() erase at once and must not be
 * called from within a pass.
 */
#include "engine/core/tween_runner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/class_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/game_time.h"

namespace mw {
namespace {

float easeValue(Ease e, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  if (e == Ease::Linear) return t;
  // Two cubic halves that meet at 0.5: t = 0.25 gives 0.0625 and t = 0.75 gives 0.9375.
  return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
}

vec3 readProperty(GameObject& o, const TweenSpec& s) {
  Transform& t = o.transform();
  switch (s.property) {
    case TweenSpec::Property::Position: return s.local ? t.localPosition() : t.position();
    case TweenSpec::Property::Rotation: return s.local ? t.localEulerAngles() : t.eulerAngles();
    // Scale is read and written locally whatever the spec's local flag says.
    case TweenSpec::Property::Scale: return t.localScale();
  }
  return {};
}

void writeProperty(GameObject& o, const TweenSpec& s, vec3 v) {
  Transform& t = o.transform();
  // Axes the tween does not own are refilled from the current pose at every step, so other code
  // can keep moving the object along them.
  vec3 cur = readProperty(o, s);
  for (int i = 0; i < 3; ++i)
    if (!s.axes[i]) v[i] = cur[i];
  switch (s.property) {
    case TweenSpec::Property::Position: s.local ? t.setLocalPosition(v) : t.setPosition(v); break;
    case TweenSpec::Property::Rotation: s.local ? t.setLocalEulerAngles(v) : t.setEulerAngles(v); break;
    case TweenSpec::Property::Scale: t.setLocalScale(v); break;
  }
}

// The start value and a speed's duration are taken when the tween starts (after its
// delay, if it has one).
void beginTween(GameObject& o, const TweenSpec& s, vec3& from, float& duration) {
  from = readProperty(o, s);
  duration = s.duration;
  if (s.speed > 0) {
    // Speed covers only the selected axes: from (0,0,0) to (3,4,0) at speed 2 takes 2.5 s, or 1.5
    // s with x alone. Rotation measures the short way, so 350 to 10 degrees counts as 20.
    vec3 d = s.target - from;
    if (s.property == TweenSpec::Property::Rotation)
      d = vec3(deltaAngle(from.x, s.target.x), deltaAngle(from.y, s.target.y), deltaAngle(from.z, s.target.z));
    for (int a = 0; a < 3; ++a)
      if (!s.axes[a]) d[a] = 0;
    duration = glm::length(d) / s.speed;
  }
  if (!(duration > 0)) duration = 0;  // negative or NaN: at once
}

}  // namespace

struct TweenRunner::Running {
  TweenId id = 0;
  long long startFrame = 0;  // a tween first advances in the frame after it was started
  std::weak_ptr<GameObject> object;
  GameObject* target = nullptr;  // valid while `object` has not expired
  TweenSpec spec;
  vec3 from{0};
  bool begun = false;
  bool done = false;
  float elapsed = 0;
  float duration = 0;
};

// Defined here because destroying the owned Running objects needs their complete type.
TweenRunner::TweenRunner() = default;
TweenRunner::~TweenRunner() = default;
void TweenRunner::clear() { tweens_.clear(); }

TweenId TweenRunner::start(GameObject& object, TweenSpec spec, long long frame) {
  if (object.isDestroyed()) return 0;
  auto t = std::make_unique<Running>();
  t->id = next_++;
  t->startFrame = frame;
  t->object = object.weak_from_this();
  t->target = &object;
  t->spec = std::move(spec);
  // The negated test also turns a negative or NaN delay into 0. Without a delay the start value is
  // captured now, not at the next run().
  if (!(t->spec.delay > 0)) {
    t->spec.delay = 0;
    t->begun = true;
    beginTween(object, t->spec, t->from, t->duration);
  }
  TweenId id = t->id;
  tweens_.push_back(std::move(t));
  return id;
}

void TweenRunner::stop(const GameObject& object) {
  // Only marks; run() removes the entry later, and no completion message is sent.
  for (auto& t : tweens_)
    if (t->object.lock().get() == &object) t->done = true;
}

bool TweenRunner::has(const GameObject& object) const {
  for (auto& t : tweens_)
    if (!t->done && t->object.lock().get() == &object) return true;
  return false;
}

void TweenRunner::dropDestroyed() {
  // expired() is tested first so that lock() is not dereferenced when null.
  std::erase_if(tweens_, [](auto& t) { return t->object.expired() || t->object.lock()->isDestroyed(); });
}

void TweenRunner::run(float dt, long long frame) {
  // Tweens started during the pass first advance next frame.
  const std::size_t count = tweens_.size();
  bool ended = false;
  for (std::size_t i = 0; i < count; ++i) {
    // The reference is to the heap object, so it survives the vector growing when a message starts
    // another tween.
    Running& tw = *tweens_[i];
    if (tw.done) {
      ended = true;
      continue;
    }
    // A look at whether it still lives, not a lock: the pointer is not used past a call out.
    GameObject* obj = tw.object.expired() ? nullptr : tw.target;
    if (!obj || obj->isDestroyed()) {
      tw.done = ended = true;
      continue;
    }
    // Elapsed time stands still too, so the tween resumes where it left off.
    if (!obj->activeInHierarchy()) continue;  // an inactive object's tween holds
    if (tw.startFrame != frame) tw.elapsed += dt;
    if (tw.elapsed < tw.spec.delay) continue;
    const TweenSpec& s = tw.spec;
    if (!tw.begun) {
      tw.begun = true;
      beginTween(*obj, s, tw.from, tw.duration);
    }
    // Time beyond the delay counts: a delay of 0.5 with 0.52 elapsed starts 0.02 s in.
    float run = tw.elapsed - s.delay;
    float p;
    if (tw.duration <= 0) {
      if (s.loop == Loop::PingPong) continue;  // a ping-pong of length 0 holds still
      p = 1;
    } else {
      p = run / tw.duration;
    }
    bool finished = false;
    if (s.loop == Loop::PingPong) {
      // Folds progress into there and back: p = 1.25 gives 0.75, p = 2.25 gives 0.25. This branch
      // never finishes, so the tween runs until stopped or its object is gone.
      float phase = std::fmod(p, 2.0f);
      p = phase <= 1 ? phase : 2 - phase;
    } else if (p >= 1 || run + kTimeEpsilon >= tw.duration) {
      // The epsilon ends a tween whose summed frame times fall just short of the duration, sparing
      // it an extra frame.
      p = 1;
      finished = true;
    }
    float e = easeValue(s.ease, p);
    vec3 v;
    if (s.property == TweenSpec::Property::Rotation)
      v = tw.from + vec3(deltaAngle(tw.from.x, s.target.x), deltaAngle(tw.from.y, s.target.y),
                         deltaAngle(tw.from.z, s.target.z)) * e;
    else
      v = glm::mix(tw.from, s.target, e);
    // Rotation keeps its sum instead: 350 turning to 10 ends at 370, the same orientation.
    if (finished && s.property != TweenSpec::Property::Rotation) v = s.target;
    writeProperty(*obj, s, v);
    if (finished) {
      // Marked before the message goes out, so has() no longer counts this tween if the receiver
      // asks.
      tw.done = ended = true;
      if (!s.completeMethod.empty()) {
        GameObject* target = s.hasCompleteTarget ? s.completeTarget.get() : obj;
        sendMessage(target, s.completeMethod);
      }
    }
  }
  if (ended) std::erase_if(tweens_, [](auto& t) { return t->done; });
}

}  // namespace mw
