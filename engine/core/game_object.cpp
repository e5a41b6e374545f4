#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/world.h"

namespace mw {

GameObject::GameObject(World& world, std::string n) : transform_(*this), name(std::move(n)), world_(world) {}

GameObject::~GameObject() = default;

bool GameObject::isGone(const Component& c) { return c.isDestroyed(); }

void GameObject::setActive(bool active) {
  if (active == activeSelf_ || destroyed_) return;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  propagateActive(was);
}

void GameObject::propagateActive(bool wasActive) {
  bool now = activeInHierarchy();
  if (now == wasActive) return;
  if (now) world_.objectActivated(*this);
  else world_.objectDeactivated(*this);
  // Iterates over a copy, since the calls made on the way may change children_. A child with its
  // own flag off was inactive before and still is, so its subtree is skipped.
  for (GameObject* c : std::vector<GameObject*>(children_))
    if (c->activeSelf_) c->propagateActive(wasActive);
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  vec3 pos = transform_.position();
  quat rot = transform_.rotation();
  vec3 scale = transform_.lossyScale();
  bool was = activeInHierarchy();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  ++hierarchyChanges_;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
    vec3 ps = parent_ ? parent_->transform_.lossyScale() : vec3(1);
    transform_.setLocalScale(vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                  ps.z != 0 ? scale.z / ps.z : scale.z));
  } else {
    transform_.touched();
  }
  propagateActive(was);
}

GameObject* GameObject::findChild(std::string_view path) const {
  if (path.empty()) return const_cast<GameObject*>(this);
  std::size_t slash = path.find('/');
  std::string_view part = path.substr(0, slash);
  // For "a/b" the part is "a" and the rest "b"; for "a" the rest is empty, and the recursive call
  // returns the child itself.
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  // Siblings may share a name; the first one that has the rest of the path wins.
  for (GameObject* c : children_)
    if (!c->destroyed_ && c->name == part)
      if (GameObject* found = c->findChild(rest)) return found;
  return nullptr;
}

GameObject& GameObject::requireChild(std::size_t i) const {
  if (i < children_.size() && !children_[i]->destroyed_) return *children_[i];
  throw MissingReference("child " + std::to_string(i) + " of " + path());
}

void GameObject::missingComponent(std::string_view field, std::string_view type) const {
  throw MissingReference((field.empty() ? path() : std::string(field)) + ":" + std::string(type));
}

std::size_t GameObject::siblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<std::size_t>(it - parent_->children_.begin());
}

std::string GameObject::path() const {
  return parent_ ? parent_->path() + "/" + name : name;
}

Component* GameObject::attach(std::shared_ptr<Component> component) {
  Component* raw = component.get();
  raw->object_ = this;
  if (!raw->info_) ClassRegistry::instance().bind(*raw);
  components_.push_back(std::move(component));
  // May call awake at once, so object_ and the entry in components_ must already be in place.
  world_.componentAttached(*raw);
  return raw;
}

Component* GameObject::getComponent(std::string_view className) const {
  for (auto& c : components_)
    if (!c->isDestroyed() && c->className() == className) return c.get();
  return nullptr;
}

}  // namespace mw
