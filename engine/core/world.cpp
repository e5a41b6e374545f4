#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/log.h"

namespace mw {
namespace {
World* gCurrent = nullptr;
// Waits compare sums of float frame times against float durations; this absorbs rounding.
constexpr double kTimeEpsilon = 1e-6;
// Creation calls that enable further behaviours are followed up in the same frame, a few rounds deep.
constexpr int kMaxStartRounds = 8;
constexpr int kMaxFixedStepsPerFrame = 10;

float easeValue(Ease e, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  if (e == Ease::Linear) return t;
  return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
}
}  // namespace

const char* stageName(Stage s) {
  static const char* names[] = {"input", "physics", "update", "ui presses", "routines",
                                "tweens", "late update", "render", "gui", "end of frame"};
  return names[static_cast<int>(s)];
}

struct World::RunningRoutine {
  RoutineId id = 0;
  Routine::Handle handle;
  Component* owner = nullptr;
  std::weak_ptr<Component> ownerAlive;
  bool cancelled = false;
  bool running = false;

  void finish() {
    if (handle && !running) {
      handle.destroy();
      handle = {};
    }
  }
};

struct World::RunningTween {
  TweenId id = 0;
  long long startFrame = 0;  // a tween first advances in the frame after it was started
  std::weak_ptr<GameObject> object;
  TweenSpec spec;
  vec3 from{0};
  bool begun = false;
  bool done = false;
  float elapsed = 0;
  float duration = 0;
};

World::World() : realStart_(std::chrono::steady_clock::now()), previous_(gCurrent) {
  gCurrent = this;
  settings_.openInMemory();
}

World::~World() {
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  tweens_.clear();
  pendingDestroy_.clear();
  pendingComponentDestroy_.clear();
  // Components let go of their facility resources (bodies, sources) while the systems
  // that own those still exist.
  for (auto& sys : systems_) sys->sceneUnloading(*this);
  for (GameObject* r : roots()) destroyNow(r);
  for (auto& o : objects_) {
    o->destroyed_ = true;
    for (auto& c : o->components_) c->destroyed_ = true;
  }
  objects_.clear();
  systems_.clear();
  if (gCurrent == this) gCurrent = previous_;
}

World& World::current() { return *gCurrent; }
bool World::hasCurrent() { return gCurrent != nullptr; }

// ---------------------------------------------------------------- objects

GameObject* World::createObject(std::string name, GameObject* parent) {
  auto o = std::make_shared<GameObject>(*this, std::move(name));
  o->order_ = nextOrder_++;
  GameObject* raw = o.get();
  objects_.push_back(std::move(o));
  if (parent) raw->setParent(parent, false);
  if (loading()) loadedWhileLoading_.push_back(raw->weak_from_this());
  return raw;
}

void World::destroy(GameObject* object) {
  if (!object || object->destroyed_ || object->destroyPending_) return;
  object->destroyPending_ = true;
  pendingDestroy_.push_back(object->shared_from_this());
}

void World::destroy(Component* component) {
  if (!component || component->destroyed_) return;
  pendingComponentDestroy_.push_back(component->shared_from_this());
}

GameObject* World::find(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->destroyed_ && o->name == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

// Walks `rest` below `at`; siblings may share a name, so each candidate is tried in turn.
static GameObject* findBelow(GameObject* at, std::string_view rest, bool activeOnly) {
  if (rest.empty()) return at;
  std::size_t slash = rest.find('/');
  std::string_view part = rest.substr(0, slash);
  std::string_view tail = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  for (GameObject* c : at->children()) {
    if (c->isDestroyed() || c->name != part || (activeOnly && !c->activeSelf())) continue;
    if (GameObject* found = findBelow(c, tail, activeOnly)) return found;
  }
  return nullptr;
}

static GameObject* findPathImpl(const std::vector<std::shared_ptr<GameObject>>& objects, std::string_view path,
                                bool activeOnly) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);  // "/a/b" is the same root path
  if (path.empty()) return nullptr;
  std::size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (auto& o : objects) {
    if (o->isDestroyed() || o->parent() || o->name != rootName) continue;
    if (activeOnly && !o->activeSelf()) continue;
    if (GameObject* found = findBelow(o.get(), rest, activeOnly)) return found;
  }
  return nullptr;
}

GameObject* World::findPath(std::string_view path) const { return findPathImpl(objects_, path, true); }
GameObject* World::findPathAny(std::string_view path) const { return findPathImpl(objects_, path, false); }

std::vector<GameObject*> World::roots() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed_ && !o->parent_) out.push_back(o.get());
  return out;
}

// ---------------------------------------------------------------- lifecycle

void World::beginLoad() { ++loadDepth_; }

void World::endLoad() {
  if (loadDepth_ == 0 || --loadDepth_ > 0) return;
  auto loaded = std::move(loadedWhileLoading_);
  loadedWhileLoading_.clear();
  for (auto& weak : loaded)
    if (auto o = weak.lock(); o && !o->destroyed_ && o->activeInHierarchy()) callAwakeAndEnable(*o);
}

void World::deferUntilLoaded(GameObject& o) { loadedWhileLoading_.push_back(o.weak_from_this()); }

void World::callAwakeAndEnable(GameObject& o) {
  startsDue_ = true;
  auto components = o.components_;
  for (auto& c : components) {
    if (c->destroyed_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      guarded(*c, "awake", [&] { c->awake(); });
    }
  }
  for (auto& c : components) {
    if (c->destroyed_ || !c->enabled_ || c->enabledCalled_ || !o.activeInHierarchy()) continue;
    c->enabledCalled_ = true;
    guarded(*c, "onEnable", [&] { c->onEnable(); });
  }
}

void World::objectActivated(GameObject& o) {
  if (loading()) { deferUntilLoaded(o); return; }
  callAwakeAndEnable(o);
}

void World::objectDeactivated(GameObject& o) {
  auto components = o.components_;
  for (auto& c : components) {
    if (c->destroyed_ || !c->enabledCalled_) continue;
    c->enabledCalled_ = false;
    guarded(*c, "onDisable", [&] { c->onDisable(); });
  }
  stopRoutinesOf(o);
}

void World::componentAttached(Component& c) {
  callOrderDirty_ = true;
  startsDue_ = true;
  if (!c.object_->activeInHierarchy()) return;
  if (loading()) { deferUntilLoaded(*c.object_); return; }
  if (!c.awoken_) {
    c.awoken_ = true;
    guarded(c, "awake", [&] { c.awake(); });
  }
  if (c.enabled_ && !c.enabledCalled_ && !c.destroyed_) {
    c.enabledCalled_ = true;
    guarded(c, "onEnable", [&] { c.onEnable(); });
  }
}

void World::componentEnabledChanged(Component& c, bool on) {
  if (on) startsDue_ = true;
  if (!c.object_->activeInHierarchy()) return;
  if (loading() && on) { deferUntilLoaded(*c.object_); return; }
  if (!c.awoken_) return;
  if (on && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    guarded(c, "onEnable", [&] { c.onEnable(); });
  } else if (!on && c.enabledCalled_) {
    c.enabledCalled_ = false;
    guarded(c, "onDisable", [&] { c.onDisable(); });
  }
}

void World::reportError(const Component& c, std::string_view method, const std::exception& e) const {
  log(std::string(c.className()) + "." + std::string(method) + ": " + e.what() + " on '" +
      (c.object_ ? c.object_->path() : std::string("?")) + "'");
}

// ---------------------------------------------------------------- the frame

const std::vector<Component*>& World::callOrder() {
  if (callOrderDirty_) {
    callOrderDirty_ = false;
    startsDue_ = true;
    callOrder_.clear();
    for (auto& o : objects_)
      for (auto& c : o->components_)
        if (c->wantsFrameCalls()) callOrder_.push_back(c.get());
  }
  return callOrder_;
}

template <class F>
void World::forEachFrameComponent(std::string_view method, F&& fn) {
  // Components added during the pass wait for the next frame (they have not started yet);
  // removed ones are only flagged until the end of the frame, so the pointers stay valid.
  const std::vector<Component*>& order = callOrder();
  const unsigned long long unloads = unloads_;
  for (std::size_t i = 0, n = order.size(); i < n && unloads == unloads_; ++i) {
    Component* c = order[i];
    if (c->destroyed_ || !c->enabled_ || !c->started_) continue;
    if (c->object_->destroyed_ || !c->object_->activeInHierarchy()) continue;
    guarded(*c, method, [&] { fn(*c); });
  }
}

std::size_t World::runStarts() {
  // Only components come, enabled or activated since the last look can be due a creation call.
  callOrder();
  if (!startsDue_) return 0;
  startsDue_ = false;
  std::size_t made = 0;
  const unsigned long long unloads = unloads_;
  // Engine parts without frame calls get their creation call too, so walk every component.
  for (std::size_t oi = 0; oi < objects_.size() && unloads == unloads_; ++oi) {
    GameObject* o = objects_[oi].get();
    if (o->destroyed_ || !o->activeInHierarchy()) continue;
    for (std::size_t ci = 0; ci < o->components_.size() && unloads == unloads_; ++ci) {
      Component* c = o->components_[ci].get();
      if (c->started_ || c->destroyed_ || !c->enabled_ || !c->awoken_) continue;
      c->started_ = true;
      ++made;
      guarded(*c, "start", [&] { c->start(); });
    }
  }
  return made;
}

// The frame, in this order (the only place that defines it):
//   input
//   creation calls due (objects loaded or activated, behaviours first enabled)
//   fixed-step physics, 0.02 s of game time per step, with contact calls
//   creation calls due (behaviours enabled by contact calls), then the per-frame calls
//   UI presses (buttons, sliders), after every per-frame call
//   timed routines, in start order
//   tweens, in start order, after the routines (a routine that hides an object at 0.25 s
//     always beats a 0.3 s tween of it, at any frame rate)
//   late per-frame calls, render, GUI pass
//   end of frame: destruction, engine systems, the settings flush, a requested scene load
// Between behaviours the order is the scene's: objects in creation order, which is depth
// first, parent before children, for a loaded scene; objects made at run time come after,
// in creation order; components in their order on the object.
void World::step(float dt) {
  using Clock = std::chrono::steady_clock;
  auto stageStart = Clock::now();
  auto endStage = [&](Stage s) {
    auto now = Clock::now();
    stageMs_[static_cast<std::size_t>(s)] = std::chrono::duration<float, std::milli>(now - stageStart).count();
    stageStart = now;
  };

  time_.frameCount++;
  time_.unscaledDeltaTime = dt;
  time_.realtimeSinceStartup += dt;
  time_.deltaTime = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  const float frameDelta = time_.deltaTime;

  for (auto& s : systems_) s->beginFrame(*this);
  endStage(Stage::Input);

  // All creation calls of a loaded scene come before any per-frame or contact call.
  for (int round = 0; round < kMaxStartRounds && runStarts() > 0; ++round) {}

  fixedAccumulator_ += frameDelta;
  for (int steps = 0; fixedAccumulator_ + kTimeEpsilon >= time_.fixedDeltaTime && steps < kMaxFixedStepsPerFrame;
       ++steps) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    time_.deltaTime = time_.fixedDeltaTime;
    forEachFrameComponent("fixedUpdate", [](Component& c) { c.fixedUpdate(); });
    for (auto& s : systems_) s->fixedStep(*this, time_.fixedDeltaTime);
  }
  if (fixedAccumulator_ > time_.fixedDeltaTime) fixedAccumulator_ = 0;  // a long frame drops the backlog
  time_.deltaTime = frameDelta;
  endStage(Stage::Physics);

  for (int round = 0; round < kMaxStartRounds && runStarts() > 0; ++round) {}
  forEachFrameComponent("update", [](Component& c) { c.update(); });
  endStage(Stage::Update);

  for (auto& s : systems_) s->uiPresses(*this);
  endStage(Stage::UiPresses);

  runRoutines();
  endStage(Stage::Routines);

  runTweens(frameDelta);
  endStage(Stage::Tweens);

  forEachFrameComponent("lateUpdate", [](Component& c) { c.lateUpdate(); });
  endStage(Stage::LateUpdate);

  for (auto& s : systems_) s->render(*this);
  endStage(Stage::Render);

  for (auto& s : systems_) s->beginGui(*this);
  forEachFrameComponent("onGUI", [](Component& c) { c.onGUI(); });
  for (auto& s : systems_) s->endGui(*this);
  endStage(Stage::Gui);

  endOfFrame();
  endStage(Stage::EndOfFrame);
}

void World::destroyNow(GameObject* o) {
  if (o->destroyed_) return;
  for (GameObject* c : std::vector<GameObject*>(o->children_)) destroyNow(c);
  bool wasActive = o->activeInHierarchy();
  auto comps = o->components_;
  for (auto& c : comps) {
    if (wasActive && c->enabledCalled_) {
      c->enabledCalled_ = false;
      guarded(*c, "onDisable", [&] { c->onDisable(); });
    }
    if (c->awoken_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
    c->destroyed_ = true;
  }
  stopRoutinesOf(*o);
  if (o->parent_) std::erase(o->parent_->children_, o);
  o->parent_ = nullptr;
  o->destroyed_ = true;
}

void World::endOfFrame() {
  while (!pendingComponentDestroy_.empty()) {
    auto list = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (auto& c : list) {
      if (c->destroyed_) continue;
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        guarded(*c, "onDisable", [&] { c->onDisable(); });
      }
      if (c->awoken_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
      c->destroyed_ = true;
      stopRoutinesOf(*c);
      destroyedThisFrame_ = true;
    }
  }
  while (!pendingDestroy_.empty()) {
    auto list = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& o : list) destroyNow(o.get());
    destroyedThisFrame_ = true;
  }
  if (destroyedThisFrame_) {
    destroyedThisFrame_ = false;
    callOrderDirty_ = true;
    for (auto& o : objects_) {
      auto& cs = o->components_;
      cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->destroyed_; }), cs.end());
    }
    std::erase_if(objects_, [](auto& o) { return o->destroyed_; });
  }
  for (auto& s : systems_) s->endFrame(*this);
  settings_.flush();
  scenes_.endOfFrame(*this);
}

void World::unloadScene() {
  ++unloads_;
  callOrderDirty_ = true;
  for (auto& s : systems_) s->sceneUnloading(*this);
  // A destroy or load still pending for the old scene has nothing left to act on.
  pendingDestroy_.clear();
  pendingComponentDestroy_.clear();
  for (GameObject* r : roots())
    if (!r->survivesLoad_) destroyNow(r);
  std::erase_if(objects_, [](auto& o) { return o->destroyed_; });
  std::erase_if(tweens_, [](auto& t) { return t->object.expired() || t->object.lock()->isDestroyed(); });
}

// ---------------------------------------------------------------- routines

RoutineId World::startRoutine(Component& owner, Routine routine, std::string_view name) {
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
  auto rr = std::make_unique<RunningRoutine>();
  rr->id = nextRoutine_++;
  rr->handle = h;
  rr->owner = &owner;
  rr->ownerAlive = owner.weak_from_this();
  RunningRoutine* raw = rr.get();
  routines_.push_back(std::move(rr));
  // Runs at once up to its first wait.
  raw->running = true;
  h.resume();
  raw->running = false;
  if (h.done() || raw->cancelled) raw->finish();
  return raw->id;
}

void World::stopRoutine(RoutineId id) {
  for (auto& r : routines_)
    if (r->id == id) {
      r->cancelled = true;
      r->finish();
    }
}

void World::stopRoutinesOf(const Component& owner) {
  for (auto& r : routines_)
    if (r->owner == &owner) {
      r->cancelled = true;
      r->finish();
    }
}

void World::stopRoutinesOf(const GameObject& object) {
  for (auto& r : routines_)
    if (!r->ownerAlive.expired() && r->owner->object_ == &object) {
      r->cancelled = true;
      r->finish();
    }
}

std::size_t World::runningRoutines() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](auto& r) { return r->handle && !r->cancelled; }));
}

void World::runRoutines() {
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RunningRoutine* r = routines_[i].get();
    if (!r->handle || r->cancelled) { r->finish(); continue; }
    auto owner = r->ownerAlive.lock();
    if (!owner || owner->destroyed_ || !owner->object_ || owner->object_->destroyed_ ||
        !owner->object_->activeInHierarchy()) {
      r->cancelled = true;
      r->finish();
      continue;
    }
    Wake& w = r->handle.promise().wake;
    bool later = time_.frameCount > w.frame;
    bool ready = false;
    switch (w.kind) {
      case Wake::Kind::NextFrame: ready = later; break;
      case Wake::Kind::GameTime: ready = later && time_.time + kTimeEpsilon >= w.at; break;
      case Wake::Kind::RealTime: ready = later && time_.realtimeSinceStartup + kTimeEpsilon >= w.at; break;
      case Wake::Kind::Until:
        if (later) {
          bool failed = true;
          guarded(*owner, r->handle.promise().name, [&] {
            ready = w.until && w.until();
            failed = false;
          });
          if (failed) {  // a condition that hits a missing reference ends its routine
            r->cancelled = true;
            r->finish();
            continue;
          }
        }
        break;
    }
    if (!ready) continue;
    r->running = true;
    r->handle.resume();
    r->running = false;
    if (r->handle.done() || r->cancelled) r->finish();
  }
  std::erase_if(routines_, [](auto& r) { return !r->handle; });
}

// ---------------------------------------------------------------- tweens

static vec3 readProperty(GameObject& o, const TweenSpec& s) {
  Transform& t = o.transform();
  switch (s.property) {
    case TweenSpec::Property::Position: return s.local ? t.localPosition() : t.position();
    case TweenSpec::Property::Rotation: return s.local ? t.localEulerAngles() : t.eulerAngles();
    case TweenSpec::Property::Scale: return t.localScale();
  }
  return {};
}

static void writeProperty(GameObject& o, const TweenSpec& s, vec3 v) {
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

// The start value and a speed's duration are taken when the tween starts (after its
// delay, if it has one).
static void beginTween(GameObject& o, const TweenSpec& s, vec3& from, float& duration) {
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

TweenId World::startTween(GameObject& object, TweenSpec spec) {
  if (object.destroyed_) return 0;
  auto t = std::make_unique<RunningTween>();
  t->id = nextTween_++;
  t->startFrame = time_.frameCount;
  t->object = object.weak_from_this();
  t->spec = std::move(spec);
  if (!(t->spec.delay > 0)) {
    t->spec.delay = 0;
    t->begun = true;
    beginTween(object, t->spec, t->from, t->duration);
  }
  TweenId id = t->id;
  tweens_.push_back(std::move(t));
  return id;
}

void World::stopTweens(const GameObject& object) {
  for (auto& t : tweens_)
    if (t->object.lock().get() == &object) t->done = true;
}

bool World::hasTweens(const GameObject& object) const {
  for (auto& t : tweens_)
    if (!t->done && t->object.lock().get() == &object) return true;
  return false;
}

void World::runTweens(float dt) {
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RunningTween& tw = *tweens_[i];
    auto obj = tw.object.lock();
    if (!obj || obj->destroyed_) { tw.done = true; continue; }
    if (tw.done || !obj->activeInHierarchy()) continue;  // an inactive object's tween holds
    if (tw.startFrame != time_.frameCount) tw.elapsed += dt;
    if (tw.elapsed < tw.spec.delay) continue;
    const TweenSpec& s = tw.spec;
    if (!tw.begun) {
      tw.begun = true;
      beginTween(*obj, s, tw.from, tw.duration);
    }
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
      float phase = std::fmod(p, 2.0f);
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
      tw.done = true;
      if (!s.completeMethod.empty()) {
        GameObject* target = s.hasCompleteTarget ? s.completeTarget.get() : obj.get();
        sendMessage(target, s.completeMethod);
      }
    }
  }
  std::erase_if(tweens_, [](auto& t) { return t->done; });
}

}  // namespace mw
