/*
 * Keeps the world's objects and systems and answers lookups by name, tag and path. Lookups walk
 * one list and return the first match, skipping objects marked destroyed. Destroy requests are
 * only queued here, so an object can still be found until the queue is handled. The components
 * each frame pass may call are gathered into lists, rebuilt only after the call order has been
 * marked dirty.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/scene_manager.h"
#include "engine/core/settings_store.h"

namespace mw {
World::World() : realStart_(std::chrono::steady_clock::now()), previous_(current_) {
  // The former world was saved in the initializer list, before this overwrites it. Set ahead of
  // the stores, so their constructors already find this world as the current one.
  current_ = this;
  settings_ = std::make_unique<SettingsStore>();
  scenes_ = std::make_unique<SceneManager>();
  settings_->openInMemory();
}

World::~World() {
  // Tweens hold plain pointers to objects, so they go first. The pending lists own theirs and
  // would keep objects alive past the clearing below.
  routines_.clear();
  tweens_.clear();
  pendingDestroy_.clear();
  pendingComponentDestroy_.clear();
  // Components let go of their facility resources (bodies, sources) while the systems
  // that own those still exist.
  for (auto& sys : systems_) sys->sceneUnloading(*this);
  for (GameObject* r : roots()) destroyNow(r);
  // Whatever is still listed gets its mark before the list lets go, since a shared pointer held
  // elsewhere can outlast the world's own.
  for (auto& o : objects_) {
    o->destroyed_ = true;
    for (auto& c : o->components_) c->destroyed_ = true;
  }
  objects_.clear();
  systems_.clear();
  // A newer world that is still current stays so.
  if (current_ == this) current_ = previous_;
}

GameObject* World::createObject(std::string name, GameObject* parent) {
  auto o = makePooled<GameObject>(*this, std::move(name));
  o->order_ = nextOrder_++;
  GameObject* raw = o.get();
  objects_.push_back(std::move(o));
  if (parent) raw->setParent(parent, false);
  // Held weakly, so an object dropped before loading ends is not kept alive by this list.
  if (loading()) loadedWhileLoading_.push_back(raw->weak_from_this());
  return raw;
}

// The pending mark keeps an object from being queued twice.
void World::destroy(GameObject* object) {
  if (!object || object->destroyed_ || object->destroyPending_) return;
  object->destroyPending_ = true;
  pendingDestroy_.push_back(object->shared_from_this());
}

// Unlike an object, a component gets no pending mark here, so asking twice before it is destroyed
// lists it twice.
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

GameObject& World::requireNamed(std::string_view name) const {
  if (GameObject* o = find(name)) return *o;
  throw MissingReference(std::string(name));
}

GameObject& World::requireTagged(std::string_view tag) const {
  if (GameObject* o = findWithTag(tag)) return *o;
  throw MissingReference("object tagged \"" + std::string(tag) + "\"");
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

// Walks `rest` below `at`; siblings may share a name, so each candidate is tried in turn.
static GameObject* findBelow(GameObject* at, std::string_view rest, bool activeOnly) {
  // Nothing left to match means this object is the answer, so a trailing slash is harmless: "a/b/"
  // finds the same object as "a/b".
  if (rest.empty()) return at;
  std::size_t slash = rest.find('/');
  std::string_view part = rest.substr(0, slash);
  std::string_view tail = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  for (GameObject* c : at->children()) {
    // Checking each object's own active flag is enough, because every level from the root down
    // passes the same test.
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

void World::insertSystem(std::unique_ptr<EngineSystem> system) {
  // Finds the place after all systems of the same slot, so equals keep the order of adding. This
  // relies on the list already being sorted.
  auto at = std::upper_bound(systems_.begin(), systems_.end(), system->slot(),
                             [](SystemSlot s, const auto& other) { return s < other->slot(); });
  systems_.insert(at, std::move(system));
}

void World::refreshCallOrder() {
  if (!callOrderDirty_) return;
  callOrderDirty_ = false;
  startsDue_ = true;
  for (FramePass& p : passes_) {
    p.all.clear();
    // The live lists hold indexes into the lists just cleared, so they must be worked out again
    // even if the activity count has not moved.
    p.liveAt = ~0ull;
  }
  for (auto& o : objects_)
    for (auto& c : o->components_) {
      // Bit i stands for pass i in PassIndex order: a value of 6 puts the component in the update
      // and late lists. The nested walk gives each list its call order.
      unsigned calls = c->frameCalls();
      for (int i = 0; i < kPassCount; ++i)
        if (calls & (1u << i)) passes_[static_cast<std::size_t>(i)].all.push_back(c.get());
    }
}

}  // namespace mw
