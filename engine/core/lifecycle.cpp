// The lifecycle calls: load (awake) and enable when an object is first active, creation
// (start) before a behaviour's first frame, disable, and destroy at the end of the frame; and
// the line a callback's error logs (a missing reference, or an engine fault).
#include <algorithm>
#include <string>

#include "engine/core/component.h"
#include "engine/core/fault.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace mw {

// Loads may nest, so a depth is kept instead of a flag. With two beginLoad calls open, the first
// endLoad takes the depth from 2 to 1 and returns; the second reaches 0 and runs the deferred
// calls.
void World::beginLoad() { ++loadDepth_; }

void World::endLoad() {
  // Without an open load the depth stays at 0 instead of going below it.
  if (loadDepth_ == 0 || --loadDepth_ > 0) return;
  // Moved out first: a callback below may open a load of its own and defer more objects, which
  // must not grow the list being walked.
  auto loaded = std::move(loadedWhileLoading_);
  loadedWhileLoading_.clear();
  // An object deferred twice is harmless, since awoken_ and enabledCalled_ stop a second round of
  // calls.
  for (auto& weak : loaded)
    if (auto o = weak.lock(); o && !o->destroyed_ && o->activeInHierarchy()) callAwakeAndEnable(*o);
}

void World::deferUntilLoaded(GameObject& o) { loadedWhileLoading_.push_back(o.weak_from_this()); }

// Two passes, so that each component on the object has had awake before the first onEnable runs.
void World::callAwakeAndEnable(GameObject& o) {
  startsDue_ = true;
  // A copy, because callbacks may attach components; one attached meanwhile gets its calls through
  // componentAttached.
  auto components = o.components_;
  for (auto& c : components) {
    if (c->destroyed_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      guarded(*c, "awake", [&] { c->awake(); });
    }
  }
  for (auto& c : components) {
    // Activity is asked again for each component, as an earlier callback may have switched the
    // object off.
    if (c->destroyed_ || !c->enabled_ || c->enabledCalled_ || !o.activeInHierarchy()) continue;
    c->enabledCalled_ = true;
    guarded(*c, "onEnable", [&] { c->onEnable(); });
  }
}

void World::objectActivated(GameObject& o) {
  activityChanged();
  if (loading()) { deferUntilLoaded(o); return; }
  callAwakeAndEnable(o);
}

void World::objectDeactivated(GameObject& o) {
  activityChanged();
  auto components = o.components_;
  for (auto& c : components) {
    // Only a component that had onEnable gets onDisable, which keeps the two paired.
    if (c->destroyed_ || !c->enabledCalled_) continue;
    c->enabledCalled_ = false;
    guarded(*c, "onDisable", [&] { c->onDisable(); });
  }
  stopRoutinesOf(o);
}

void World::componentAttached(Component& c) {
  callOrderDirty_ = true;
  activityChanged();
  startsDue_ = true;
  // On an inactive object awake waits until objectActivated.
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
  activityChanged();
  if (on) startsDue_ = true;
  if (!c.object_->activeInHierarchy()) return;
  // Only switching on is put off. endLoad reads enabled_ afresh, so a component switched on and
  // off again during the load gets no onEnable.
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

std::size_t World::runStarts() {
  // Only a component added, enabled or activated since the last look can be due a creation call.
  refreshCallOrder();
  if (!startsDue_) return 0;
  // Cleared before the walk, so a start that attaches or enables something sets it again and the
  // next call looks once more.
  startsDue_ = false;
  std::size_t made = 0;
  const unsigned long long unloads = unloads_;
  // Engine parts without frame calls get their creation call too, so walk every component.
  for (std::size_t oi = 0; oi < objects_.size() && unloads == unloads_; ++oi) {
    GameObject* o = objects_[oi].get();
    if (o->destroyed_ || !o->activeInHierarchy()) continue;
    for (std::size_t ci = 0; ci < o->components_.size() && unloads == unloads_; ++ci) {
      Component* c = o->components_[ci].get();
      // A component still waiting for its awake, as during a load, is passed over.
      if (c->started_ || c->destroyed_ || !c->enabled_ || !c->awoken_) continue;
      c->started_ = true;
      activityChanged();
      ++made;
      guarded(*c, "start", [&] { c->start(); });
    }
  }
  return made;
}

void World::destroyNow(GameObject* o) {
  if (o->destroyed_) return;
  activityChanged();
  if (o->tweened_) tweenedDestroyed_ = true;
  // Children go first, from a copy, because each child erases itself from children_ on its way
  // out.
  for (GameObject* c : std::vector<GameObject*>(o->children_)) destroyNow(c);
  bool wasActive = o->activeInHierarchy();
  auto comps = o->components_;
  for (auto& c : comps) {
    if (wasActive && c->enabledCalled_) {
      c->enabledCalled_ = false;
      guarded(*c, "onDisable", [&] { c->onDisable(); });
    }
    // A component that never had awake gets no onDestroy.
    if (c->awoken_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
    c->destroyed_ = true;
  }
  stopRoutinesOf(*o);
  if (o->parent_) std::erase(o->parent_->children_, o);
  o->parent_ = nullptr;
  ++GameObject::hierarchyChanges_;
  // Only marked here; the object stays in objects_ until destroyPending or unloadScene erases it.
  o->destroyed_ = true;
}

// Components go before objects. Both loops repeat because onDestroy may queue further destroys,
// which are then carried out in the same call; a component queued while objects are being
// destroyed waits for the next call.
void World::destroyPending() {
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
      activityChanged();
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
  // Erasing is left until the callbacks are over, and done in one sweep.
  if (destroyedThisFrame_) {
    destroyedThisFrame_ = false;
    callOrderDirty_ = true;
    for (auto& o : objects_) {
      auto& cs = o->components_;
      cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->destroyed_; }), cs.end());
    }
    dropTweensOfDestroyed();
    std::erase_if(objects_, [](auto& o) { return o->destroyed_; });
  }
}

void World::unloadScene() {
  ++unloads_;
  callOrderDirty_ = true;
  activityChanged();
  for (auto& s : systems_) s->sceneUnloading(*this);
  // A destroy or load still pending for the old scene has nothing left to act on.
  pendingDestroy_.clear();
  pendingComponentDestroy_.clear();
  for (GameObject* r : roots())
    if (!r->survivesLoad_) destroyNow(r);
  dropTweensOfDestroyed();
  std::erase_if(objects_, [](auto& o) { return o->destroyed_; });
}

void World::dropTweensOfDestroyed() {
  // Before the objects are let go of: a tween holds its object by a plain pointer.
  if (!tweenedDestroyed_) return;
  // Set by destroyNow only for objects marked tweened_, so other destroys skip the search.
  tweenedDestroyed_ = false;
  tweens_.dropDestroyed();
}

// A missing reference is logged as a plain line, for example "Door.start: missing reference
// 'arrow' on 'House/Door'"; other exceptions go to reportFault. Routines report here too, with the
// routine's name as the method.
void World::reportError(const Component& c, std::string_view method, const std::exception& e) const {
  if (dynamic_cast<const MissingReference*>(&e)) {
    log(std::string(c.className()) + "." + std::string(method) + ": " + e.what() + " on '" +
        (c.object_ ? c.object_->path() : std::string("?")) + "'");
    return;
  }
  reportFault(c, method, e.what());
}

void World::reportFault(const Component& c, std::string_view method, std::string_view what) const {
  // Not the scene's doing: a bug of ours, which the tests refuse.
  EngineFaults::note();
  log(std::string(kEngineFault) + std::string(c.className()) + "." + std::string(method) + ": " + std::string(what) +
      " on '" + (c.object_ ? c.object_->path() : std::string("?")) + "'");
}

}  // namespace mw
