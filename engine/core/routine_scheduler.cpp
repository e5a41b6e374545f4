#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace mw {

struct RoutineScheduler::Running {
  RoutineId id = 0;
  Routine::Handle handle;
  Component* owner = nullptr;
  std::weak_ptr<Component> ownerAlive;
  bool cancelled = false;
  bool running = false;  // a routine that stops itself is destroyed once it is back at a wait
  // The wait it is in, copied when it suspends: most routines sleep through most frames, and
  // this answers "not yet" without touching the coroutine or its owner.
  Wake::Kind kind = Wake::Kind::NextFrame;
  double at = 0;
  long long frame = 0;

  void noteWake() {
    if (!handle || handle.done()) return;
    const Wake& w = handle.promise().wake;
    kind = w.kind;
    at = w.at;
    frame = w.frame;
  }
  void finish() {
    if (handle && !running) {
      handle.destroy();
      handle = {};
    }
  }
};

RoutineScheduler::RoutineScheduler(World& world) : world_(world) {}
RoutineScheduler::~RoutineScheduler() { clear(); }

void RoutineScheduler::clear() {
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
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
  h.promise().owner = &owner;
  h.promise().name = std::string(name);
  auto rr = std::make_unique<Running>();
  rr->id = next_++;
  rr->handle = h;
  rr->owner = &owner;
  rr->ownerAlive = owner.weak_from_this();
  Running* raw = rr.get();
  routines_.push_back(std::move(rr));
  raw->running = true;
  h.resume();
  raw->running = false;
  if (h.done() || raw->cancelled) raw->finish();
  else raw->noteWake();
  return raw->id;
}

void RoutineScheduler::stop(RoutineId id) {
  for (auto& r : routines_)
    if (r->id == id) {
      r->cancelled = true;
      r->finish();
    }
}

void RoutineScheduler::stopOf(const Component& owner) {
  for (auto& r : routines_)
    if (r->owner == &owner) {
      r->cancelled = true;
      r->finish();
    }
}

void RoutineScheduler::stopOf(const GameObject& object) {
  for (auto& r : routines_)
    if (!r->ownerAlive.expired() && r->owner->object_ == &object) {
      r->cancelled = true;
      r->finish();
    }
}

std::size_t RoutineScheduler::running() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](auto& r) { return r->handle && !r->cancelled; }));
}

void RoutineScheduler::run() {
  const GameTime& time = world_.time();
  // Routines started during the pass first resume next frame.
  const std::size_t count = routines_.size();
  bool ended = false;
  for (std::size_t i = 0; i < count; ++i) {
    Running* r = routines_[i].get();
    if (!r->handle || r->cancelled) {
      r->finish();
      ended = true;
      continue;
    }
    // Not due yet: deactivation and destruction stop routines themselves, so nothing to check.
    const bool later = time.frameCount > r->frame;
    if (!later) continue;
    if (r->kind == Wake::Kind::GameTime && time.time + kTimeEpsilon < r->at) continue;
    if (r->kind == Wake::Kind::RealTime && time.realtimeSinceStartup + kTimeEpsilon < r->at) continue;
    auto owner = r->ownerAlive.lock();
    if (!owner || owner->isDestroyed() || !owner->object_ || owner->object_->isDestroyed() ||
        !owner->object_->activeInHierarchy()) {
      r->cancelled = true;
      r->finish();
      ended = true;
      continue;
    }
    Wake& w = r->handle.promise().wake;
    bool ready = false;
    switch (w.kind) {
      case Wake::Kind::NextFrame: ready = later; break;
      case Wake::Kind::GameTime: ready = later && time.time + kTimeEpsilon >= w.at; break;
      case Wake::Kind::RealTime: ready = later && time.realtimeSinceStartup + kTimeEpsilon >= w.at; break;
      case Wake::Kind::Until:
        if (later) {
          bool failed = true;
          world_.guarded(*owner, r->handle.promise().name, [&] {
            ready = w.until && w.until();
            failed = false;
          });
          if (failed) {  // a condition that hits a missing reference ends its routine
            r->cancelled = true;
            r->finish();
            ended = true;
            continue;
          }
        }
        break;
    }
    if (!ready) continue;
    r->running = true;
    r->handle.resume();
    r->running = false;
    if (r->handle.done() || r->cancelled) {
      r->finish();
      ended = true;
    } else {
      r->noteWake();
    }
  }
  // One stopped from outside the pass is swept the frame after at the latest.
  if (ended) std::erase_if(routines_, [](auto& r) { return !r->handle; });
}

}  // namespace mw
