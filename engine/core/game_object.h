#pragma once
// Scene objects: name, tag, layer, activation, hierarchy, components.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/slab_pool.h"
#include "engine/core/transform.h"

namespace mw {

class Component;
class World;

class GameObject : public std::enable_shared_from_this<GameObject> {
  // First, beside the shared count: what every frame pass reads of every object.
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool tweened_ = false;  // has had a tween: its destroy must drop the tween before it is freed
  GameObject* parent_ = nullptr;
  Transform transform_;

 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  World& world() const { return world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  // Inline: every frame pass asks it of every component's object.
  bool activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (!o->activeSelf_) return false;
    return !destroyed_;
  }
  /// Activation calls enable/disable on the subtree's components; deactivation stops routines.
  void setActive(bool active);

  GameObject* parent() const { return parent_; }
  /// Re-parents; with `worldPositionStays` the world pose is kept.
  void setParent(GameObject* parent, bool worldPositionStays = true);
  std::size_t childCount() const { return children_.size(); }
  /// Child `i`, or nullptr when out of range.
  GameObject* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  /// Child `i`; throws MissingReference naming the child when there is none, so a scene
  /// without it stops the step that needs it instead of crashing.
  GameObject& requireChild(std::size_t i) const;
  const std::vector<GameObject*>& children() const { return children_; }
  /// Position among the parent's children (or among the roots: 0).
  std::size_t siblingIndex() const;
  /// Direct or nested child by path "a/b" (any activation).
  GameObject* findChild(std::string_view path) const;
  /// Slash-separated path from the scene root.
  std::string path() const;

  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = makePooled<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  /// Attaches a component made elsewhere (the class registry, the scene loader).
  Component* attach(std::shared_ptr<Component> component);

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !isGone(*c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !isGone(*c)) out.push_back(t);
    return out;
  }
  template <class T>
  T* getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  /// On this object or, failing that, its nearest ancestor that has one.
  template <class T>
  T* getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  /// The component of class T; throws MissingReference naming `field` (this object's path
  /// when empty) and T, e.g. "Car:Rigidbody", so a scene without it stops the step that needs it.
  template <class T>
  T& require(std::string_view field = {}) const {
    if (T* t = getComponent<T>()) return *t;
    missingComponent(field, T::kClassName);
  }
  /// Like require, on this object or its nearest ancestor that has one.
  template <class T>
  T& requireInParent(std::string_view field = {}) const {
    if (T* t = getComponentInParent<T>()) return *t;
    missingComponent(field, T::kClassName);
  }
  /// First component whose class is named `className`.
  Component* getComponent(std::string_view className) const;
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  /// Objects marked so survive scene loads (with their subtree).
  void dontDestroyOnLoad() { survivesLoad_ = true; }
  bool survivesLoad() const { return survivesLoad_; }

  bool isDestroyed() const { return destroyed_; }
  bool isDestroyPending() const { return destroyPending_; }
  std::shared_ptr<GameObject> sharedFromThis() { return shared_from_this(); }

  /// Creation order; the engine calls behaviours in this order.
  unsigned long long order() const { return order_; }

  /// Rises whenever any object changes its parent (or leaves it, destroyed): unchanged
  /// means every object still has the ancestors it had.
  static unsigned long long hierarchyChanges() { return hierarchyChanges_; }

 private:
  friend class World;
  friend class Transform;
  friend class TweenRunner;
  static bool isGone(const Component& c);
  [[noreturn]] void missingComponent(std::string_view field, std::string_view type) const;
  void propagateActive(bool wasActive);

  static inline unsigned long long hierarchyChanges_ = 0;
  World& world_;
  bool survivesLoad_ = false;
  bool destroyPending_ = false;
  bool awoken_ = false;
  unsigned long long order_ = 0;
  std::vector<GameObject*> children_;
  std::vector<std::shared_ptr<Component>> components_;
};

using ObjectRef = Ref<GameObject>;

}  // namespace mw
