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
  return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
}

template <class M>
vec3 readProperty(GameObject& o, const M& s) {
  Transform& t = o.transform();
  switch (s.property) {
    case TweenSpec::Property::Position: return s.local ? t.localPosition() : t.position();
    case TweenSpec::Property::Rotation: return s.local ? t.localEulerAngles() : t.eulerAngles();
    case TweenSpec::Property::Scale: return t.localScale();
  }
  return {};
}

template <class M>
void writeProperty(GameObject& o, const M& s, vec3 v) {
  Transform& t = o.transform();
  vec3 cur = readProperty(o, s);
  for (int i = 0; i < 3; ++i)
    if (!s.axes[i]) v[i] = cur[i];
  switch (s.property) {
    case TweenSpec::Property::Position: s.local ? t.setLocalPosition(v) : t.setPosition(v); break;
    case TweenSpec::Property::Rotation: s.local ? t.setLocalEulerAngles(v) : t.setEulerAngles(v); break;
    case TweenSpec::Property::Scale: t.setLocalScale(v); break;
  }
}

// The same value as fmod(p, 2) for p >= 0 (p - 2k is exact there), without its cost per tween.
float pingPongPhase(float p) {
  if (p >= 0 && p < 16777216.0f) return p - 2 * static_cast<float>(static_cast<int>(p * 0.5f));
  return std::fmod(p, 2.0f);
}

// The start value and a speed's duration are taken when the tween starts (after its
// delay, if it has one).
template <class M>
void beginTween(GameObject& o, const M& s, vec3& from, float& duration) {
  from = readProperty(o, s);
  duration = s.duration;
  if (s.speed > 0) {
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

TweenRunner::TweenRunner() = default;
TweenRunner::~TweenRunner() = default;
void TweenRunner::clear() { tweens_.clear(); }

void TweenRunner::begin(Running& t, GameObject& object) {
  t.begun = true;
  beginTween(object, t.motion, t.from, t.duration);
}

TweenId TweenRunner::start(GameObject& object, TweenSpec spec, long long frame) {
  if (object.isDestroyed()) return 0;
  Running t;
  t.id = next_++;
  t.startFrame = frame;
  t.object = object.weak_from_this();
  t.target = &object;
  Motion& m = t.motion;
  m.property = spec.property;
  for (int a = 0; a < 3; ++a) m.axes[a] = spec.axes[a];
  m.local = spec.local;
  m.ease = spec.ease;
  m.loop = spec.loop;
  m.target = spec.target;
  m.duration = spec.duration;
  m.speed = spec.speed;
  m.delay = spec.delay > 0 ? spec.delay : 0;
  if (!spec.completeMethod.empty())
    t.completion.reset(new Completion{std::move(spec.completeTarget), spec.hasCompleteTarget, std::move(spec.completeMethod)});
  if (!(spec.delay > 0)) begin(t, object);
  TweenId id = t.id;
  tweens_.push_back(std::move(t));
  return id;
}

void TweenRunner::stop(const GameObject& object) {
  for (auto& t : tweens_)
    if (t.object.lock().get() == &object) t.done = true;
}

bool TweenRunner::has(const GameObject& object) const {
  for (auto& t : tweens_)
    if (!t.done && t.object.lock().get() == &object) return true;
  return false;
}

void TweenRunner::dropDestroyed() {
  std::erase_if(tweens_, [](auto& t) { return t.object.expired() || t.object.lock()->isDestroyed(); });
}

void TweenRunner::run(float dt, long long frame) {
  // Tweens started during the pass first advance next frame; by index, since a completion
  // call may start tweens and move the array.
  const std::size_t count = tweens_.size();
  constexpr std::size_t kAhead = 12;  // the objects are separate blocks: fetch a few ahead
  bool ended = false;
  for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
    if (i + kAhead < count) {
      // Its count block (just before it), its flags and its transform.
      const char* ahead = reinterpret_cast<const char*>(tweens_[i + kAhead].target);
      __builtin_prefetch(ahead - 16);
      __builtin_prefetch(ahead + 40);
      __builtin_prefetch(ahead + 88);
    }
    Running& tw = tweens_[i];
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
    if (!obj->activeInHierarchy()) continue;  // an inactive object's tween holds
    if (tw.startFrame != frame) tw.elapsed += dt;
    const Motion& s = tw.motion;
    if (tw.elapsed < s.delay) continue;
    if (!tw.begun) begin(tw, *obj);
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
      float phase = pingPongPhase(p);
      p = phase <= 1 ? phase : 2 - phase;
    } else if (p >= 1 || run + kTimeEpsilon >= tw.duration) {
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
    if (finished && s.property != TweenSpec::Property::Rotation) v = s.target;
    writeProperty(*obj, s, v);
    if (finished) {
      tw.done = ended = true;
      if (tw.completion) {
        // Moved out first: the call may start tweens, which may move `tw`.
        std::unique_ptr<Completion> c = std::move(tw.completion);
        GameObject* target = c->hasTarget ? c->target.get() : obj;
        sendMessage(target, c->method);
      }
    }
  }
  if (ended) std::erase_if(tweens_, [](auto& t) { return t.done; });
}

}  // namespace mw
