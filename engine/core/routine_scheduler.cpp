#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/component.h"
#include "engine/core/fault.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace mw {

RoutineScheduler::RoutineScheduler(World& world) : world_(world) {}
RoutineScheduler::~RoutineScheduler() { clear(); }

void RoutineScheduler::clear() {
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  waits_.clear();
  lookEveryFrame_ = false;
  earliestWake_ = std::numeric_limits<double>::infinity();
}

void RoutineScheduler::expect(const Wait& wait) {
  if (wait.kind == Wake::Kind::GameTime && !wait.over) earliestWake_ = std::min(earliestWake_, wait.at);
  else lookEveryFrame_ = true;
}

void RoutineScheduler::finish(std::size_t i) {
  Running& r = routines_[i];
  waits_[i].over = true;
  lookEveryFrame_ = true;  // to be swept
  if (r.handle && !r.running) {
    r.handle.destroy();
    r.handle = {};
  }
}

void RoutineScheduler::cancel(std::size_t i) {
  routines_[i].cancelled = true;
  finish(i);
}

void RoutineScheduler::noteWake(std::size_t i) {
  const Running& r = routines_[i];
  if (!r.handle || r.handle.done()) return;
  const Wake& w = r.handle.promise().wake;
  Wait& wait = waits_[i];
  wait.kind = w.kind;
  wait.at = w.at;
  wait.frame = w.frame;
  expect(wait);
}

bool RoutineScheduler::resume(std::size_t i) {
  // By index: the step may start routines, and the arrays may move.
  MW_ASSERT(routines_[i].handle && !routines_[i].handle.done(), "only a routine at a wait is resumed");
  MW_ASSERT(!routines_[i].running, "a running routine is not resumed from inside itself");
  routines_[i].running = true;
  Routine::Handle h = routines_[i].handle;
  h.resume();
  routines_[i].running = false;
  if (h.done() || routines_[i].cancelled) {
    finish(i);
    return false;
  }
  noteWake(i);
  return true;
}

RoutineId RoutineScheduler::start(Component& owner, Routine routine, std::string_view name) {
  Routine::Handle h = routine.release();
  if (!h) return 0;
  if (!owner.object_ || !owner.object_->activeInHierarchy()) {
    log("Routine " + std::string(name) + " not started: object '" +
        (owner.object_ ? owner.object_->path() : std::string("?")) + "' is inactive");
    h.destroy();
    return 0;
  }
  MW_ASSERT(&owner.world() == &world_, "a routine runs in the world of the behaviour that owns it");
  h.promise().owner = &owner;
  h.promise().time = &world_.time();
  h.promise().name = std::string(name);
  Running r;
  r.id = next_++;
  r.handle = h;
  r.owner = &owner;
  r.object = owner.object_;
  r.ownerAlive = owner.weak_from_this();
  const RoutineId id = r.id;
  const std::size_t index = routines_.size();
  routines_.push_back(std::move(r));
  waits_.push_back({});
  resume(index);
  return id;
}

void RoutineScheduler::stop(RoutineId id) {
  for (std::size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i].id == id) cancel(i);
}

void RoutineScheduler::stopOf(const Component& owner) {
  for (std::size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i].owner == &owner) cancel(i);
}

void RoutineScheduler::stopOf(const GameObject& object) {
  for (std::size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i].object == &object && !routines_[i].ownerAlive.expired()) cancel(i);
}

std::size_t RoutineScheduler::running() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](auto& r) { return r.handle && !r.cancelled; }));
}

void RoutineScheduler::run() {
  MW_ASSERT(!inPass_, "the routine pass is not run from inside a routine");
  MW_ASSERT(waits_.size() == routines_.size(), "every routine has its wait beside it");
  inPass_ = true;
  struct Leave {
    bool& inPass;
    ~Leave() { inPass = false; }
  } leave{inPass_};
  const GameTime& time = world_.time();
  const long long frame = time.frameCount;
  const double gameNow = time.time + kTimeEpsilon;
  const double realNow = time.realtimeSinceStartup + kTimeEpsilon;
  // Most frames wake no one: then the pass need not look at each routine.
  if (!lookEveryFrame_ && gameNow < earliestWake_) return;
  // Worked out afresh: the waits passed over below, and those filed during the pass.
  lookEveryFrame_ = false;
  earliestWake_ = std::numeric_limits<double>::infinity();
  // Routines started during the pass first resume next frame.
  const std::size_t count = routines_.size();
  bool ended = false;
  for (std::size_t i = 0; i < count; ++i) {
    const Wait& wait = waits_[i];
    // Not due yet: deactivation and destruction stop routines themselves, so nothing to check.
    if (wait.kind == Wake::Kind::GameTime && gameNow < wait.at && !wait.over) {
      earliestWake_ = std::min(earliestWake_, wait.at);
      continue;
    }
    if (wait.over) {
      finish(i);
      ended = true;
      continue;
    }
    if (frame <= wait.frame || (wait.kind == Wake::Kind::RealTime && realNow < wait.at)) {
      expect(wait);
      continue;
    }
    // Alive while its weak reference holds: looked at, not taken (taking it costs two locked
    // counts a resume); as in the other frame passes, nothing holds the owner while it runs.
    Component* owner = routines_[i].ownerAlive.expired() ? nullptr : routines_[i].owner;
    if (!owner || owner->isDestroyed() || !owner->object_ || owner->object_->isDestroyed() ||
        !owner->object_->activeInHierarchy()) {
      cancel(i);
      ended = true;
      continue;
    }
    if (wait.kind == Wake::Kind::Until) {
      Routine::promise_type& promise = routines_[i].handle.promise();
      bool ready = false, failed = true;
      world_.guarded(*owner, promise.name, [&] {
        ready = promise.wake.until && promise.wake.until();
        failed = false;
      });
      if (failed) {  // a condition that hits a missing reference ends its routine
        cancel(i);
        ended = true;
        continue;
      }
      if (!ready) {
        lookEveryFrame_ = true;
        continue;
      }
    }
    if (!resume(i)) ended = true;
  }
  // One stopped from outside the pass is swept the frame after at the latest.
  if (ended) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
      if (!routines_[i].handle) continue;
      if (kept != i) {
        routines_[kept] = std::move(routines_[i]);
        waits_[kept] = waits_[i];
      }
      ++kept;
    }
    routines_.resize(kept);
    waits_.resize(kept);
  }
}

}  // namespace mw
