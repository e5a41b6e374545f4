/*
 * Each running tween is a pair of records at one index in two arrays: a small one the frame pass
 * walks, and a larger one with what was asked for and the completion call. Starting a tween
 * appends both. The pass then adds the frame's time, turns it into a fraction, eases it and writes
 * the pose through the object's transform. Ending or stopping a tween only marks it, and marked
 * records are squeezed out after the pass, so indexes stay good while completion calls run.
 */
#include "engine/core/tween_runner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/class_registry.h"
#include "engine/core/fault.h"
#include "engine/core/game_object.h"
#include "engine/core/game_time.h"

namespace mw {
namespace {

// Cubic on both halves, meeting at 0.5: t = 0.25 gives 4 * 0.015625 = 0.0625, and t = 0.75 gives 1
// - 0.125 / 2 = 0.9375.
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
  // Axes the tween does not own are read again at each write, so another tween or a script can
  // move them meanwhile.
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
  // For p = 5.25 the cast gives 2 and the phase is 1.25. The bound keeps the cast within int;
  // negative values and NaN fail the test and go to fmod.
  if (p >= 0 && p < 16777216.0f) return p - 2 * static_cast<float>(static_cast<int>(p * 0.5f));
  return std::fmod(p, 2.0f);
}

// The start value and a speed's duration are taken when the tween starts (after its
// delay, if it has one).
template <class M>
void beginTween(GameObject& o, const M& s, vec3 target, float asked, float speed, vec3& from, float& duration) {
  from = readProperty(o, s);
  duration = asked;
  if (speed > 0) {
    vec3 d = target - from;
    if (s.property == TweenSpec::Property::Rotation)
      d = vec3(deltaAngle(from.x, target.x), deltaAngle(from.y, target.y), deltaAngle(from.z, target.z));
    // Only owned axes count as distance: an x-only move from (0, 5, 0) to (10, 0, 0) at speed 5
    // lasts 10 / 5 = 2 seconds.
    for (int a = 0; a < 3; ++a)
      if (!s.axes[a]) d[a] = 0;
    duration = glm::length(d) / speed;
  }
  if (!(duration > 0)) duration = 0;  // negative or NaN: at once
}

}  // namespace

TweenRunner::TweenRunner() { static_assert(sizeof(Running) <= 64, "a tween's record is one cache line"); }
TweenRunner::~TweenRunner() = default;
void TweenRunner::clear() {
  tweens_.clear();
  details_.clear();
}

// Works by index because it needs both records: the duration asked for stays in the details, the
// resolved one goes into the running record.
void TweenRunner::begin(std::size_t i, GameObject& object) {
  Running& t = tweens_[i];
  const Details& d = details_[i];
  t.begun = true;
  beginTween(object, t, t.to, d.duration, d.speed, t.from, t.duration);
}

TweenId TweenRunner::start(GameObject& object, TweenSpec spec, long long frame) {
  if (object.isDestroyed()) return 0;
  object.tweened_ = true;
  Running t;
  t.target = &object;
  t.startFrame = frame;
  t.to = spec.target;
  // A negative or NaN delay counts as none, which matches the test that begins the tween below.
  t.delay = spec.delay > 0 ? spec.delay : 0;
  t.property = spec.property;
  t.ease = spec.ease;
  t.loop = spec.loop;
  for (int a = 0; a < 3; ++a) t.axes[a] = spec.axes[a];
  t.local = spec.local;
  Details d;
  d.id = next_++;
  d.duration = spec.duration;
  d.speed = spec.speed;
  if (!spec.completeMethod.empty())
    d.completion.reset(new Completion{std::move(spec.completeTarget), spec.hasCompleteTarget, std::move(spec.completeMethod)});
  const TweenId id = d.id;
  tweens_.push_back(t);
  details_.push_back(std::move(d));
  if (!(spec.delay > 0)) begin(tweens_.size() - 1, object);
  return id;
}

// Only marks, so it may be called from a completion call during the pass. No completion is sent,
// and size() counts the tween until the next pass removes it, while has() already ignores it.
void TweenRunner::stop(const GameObject& object) {
  for (auto& t : tweens_)
    if (t.target == &object) t.done = true;
}

bool TweenRunner::has(const GameObject& object) const {
  for (auto& t : tweens_)
    if (!t.done && t.target == &object) return true;
  return false;
}

template <class Keep>
void TweenRunner::keepOnly(Keep keep) {
  // Next slot to fill. Keeping A and C of A, B, C moves C from slot 2 to slot 1 in both arrays,
  // then cuts them to 2.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    if (!keep(tweens_[i])) continue;
    if (kept != i) {
      tweens_[kept] = tweens_[i];
      details_[kept] = std::move(details_[i]);
    }
    ++kept;
  }
  tweens_.resize(kept);
  details_.resize(kept);
}

void TweenRunner::dropDestroyed() {
  keepOnly([](const Running& t) { return !t.target->isDestroyed(); });
}

void TweenRunner::run(float dt, long long frame, const unsigned long long& activity) {
  MW_ASSERT(!inPass_, "the tween pass is not run from inside a completion call");
  MW_ASSERT(tweens_.size() == details_.size(), "every tween has its details beside it");
  MW_ASSERT(dt >= 0, "tweens never run backwards");
  inPass_ = true;
  struct Leave {
    bool& inPass;
    ~Leave() { inPass = false; }
  } leave{inPass_};
  // Tweens started during the pass first advance next frame; by index, since a completion
  // call may start tweens and move the array.
  const std::size_t count = tweens_.size();
  constexpr std::size_t kAhead = 12;  // the objects are separate blocks: fetch a few ahead
  const unsigned long long seen = activity;
  // True if nothing changed since the last pass ended, so its looked and holding flags can be
  // reused. New tweens have not been looked at and are checked anyway.
  const bool trusted = lookedAt_ == seen;
  bool ended = false;
  // The second bound ends the walk if a completion call has shortened the array.
  for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
    if (i + kAhead < count) {
      // Its flags (unless known) and its transform.
      const Running& ahead = tweens_[i + kAhead];
      const char* at = reinterpret_cast<const char*>(ahead.target);
      if (!trusted || !ahead.looked) __builtin_prefetch(at + 16);
      __builtin_prefetch(at + 80);
    }
    Running& tw = tweens_[i];
    if (tw.done) {
      ended = true;
      continue;
    }
    GameObject* obj = tw.target;
    if (!trusted || !tw.looked || activity != seen) {
      if (obj->isDestroyed()) {
        tw.done = ended = true;
        continue;
      }
      tw.holding = !obj->activeInHierarchy();
      tw.looked = true;
    }
    // Elapsed time is left alone, so the tween goes on from the same point once the object is
    // active again.
    if (tw.holding) continue;  // an inactive object's tween holds
    // In its start frame a tween gains no time but still goes through the steps below, so one with
    // no delay and no duration can finish in that same pass.
    if (tw.startFrame != frame) tw.elapsed += dt;
    const Running& s = tw;
    if (tw.elapsed < s.delay) continue;
    if (!tw.begun) begin(i, *obj);
    // Time past the delay is not lost: delay 0.5 and duration 1 at elapsed 0.75 give p = 0.25.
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
      // The way back: p = 1.25 becomes 0.75. This branch never sets finished, so a ping-pong runs
      // until it is stopped or dropped.
      p = phase <= 1 ? phase : 2 - phase;
    } else if (p >= 1 || run + kTimeEpsilon >= tw.duration) {
      // Being within kTimeEpsilon of the end counts as the end, so rounding in the summed frame
      // times does not cost an extra frame.
      p = 1;
      finished = true;
    }
    float e = easeValue(s.ease, p);
    vec3 v;
    if (s.property == TweenSpec::Property::Rotation)
      v = tw.from + vec3(deltaAngle(tw.from.x, s.to.x), deltaAngle(tw.from.y, s.to.y),
                         deltaAngle(tw.from.z, s.to.z)) * e;
    else
      v = glm::mix(tw.from, s.to, e);
    // Rotation keeps its sum instead: going from 350 to 10 ends at 370, the same heading.
    if (finished && s.property != TweenSpec::Property::Rotation) v = s.to;
    writeProperty(*obj, s, v);
    if (finished) {
      // Marked before the call, after which tw may refer to a moved array.
      tw.done = ended = true;
      if (details_[i].completion) {
        // Moved out first: the call may start tweens, which may move the arrays.
        std::unique_ptr<Completion> c = std::move(details_[i].completion);
        GameObject* target = c->hasTarget ? c->target.get() : obj;
        sendMessage(target, c->method);
      }
    }
  }
  // A change made during the pass may have come after some objects were looked at.
  lookedAt_ = activity == seen ? seen : ~0ull;
  if (ended) keepOnly([](const Running& t) { return !t.done; });
}

}  // namespace mw
