#pragma once
// References to objects and components that know when their target is gone.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

/// Thrown when an empty or destroyed reference is used; the engine catches it at the
/// boundary of each callback and routine step and logs the field it names.
class MissingReference : public std::runtime_error {
 public:
  explicit MissingReference(std::string field)
      : std::runtime_error("missing reference '" + field + "'"), field_(std::move(field)) {}
  const std::string& field() const { return field_; }

 private:
  std::string field_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(const char* field) : field_(field) {}
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& target) : target_(target) {}
  template <class U>
  Ref(const Ref<U>& other) : target_(other.weak()), field_(other.field()) {}
  Ref(T* target) { *this = target; }
  /// A reference named `field` for the log, e.g. `Ref<GameObject> arrow(world().find("arrow"), "arrow")`.
  Ref(T* target, std::string field) : field_(std::move(field)) { *this = target; }
  Ref(const Ref&) = default;
  /// Assigning a target keeps this reference's own field name (the log names the field
  /// that was used, not the one the value came from).
  Ref& operator=(const Ref& o) {
    target_ = o.target_;
    if (field_.empty()) field_ = o.field_;
    return *this;
  }

  Ref& operator=(T* target) {
    if (target) target_ = std::static_pointer_cast<T>(target->sharedFromThis());
    else target_.reset();
    return *this;
  }
  Ref& operator=(std::nullptr_t) { target_.reset(); return *this; }

  /// The target, or nullptr when empty or destroyed.
  T* get() const {
    if (auto p = target_.lock(); p && !p->isDestroyed()) return p.get();
    return nullptr;
  }
  /// The target; throws MissingReference naming the field when there is none.
  T* operator->() const { return require(); }
  T& operator*() const { return *require(); }
  T* require() const {
    if (T* t = get()) return t;
    throw MissingReference(fieldName());
  }
  /// The component of class C on the target, e.g. `Car.require<Rigidbody>()`; throws
  /// MissingReference naming the field and C ("Car:Rigidbody") when either is missing.
  template <class C>
  C& require() const {
    T* target = require();
    if (C* c = target->template getComponent<C>()) return *c;
    return target->template require<C>(fieldName());  // throws; the name is built only then
  }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }

  const std::string& field() const { return field_; }
  /// The field's name for the log.
  std::string fieldName() const { return field_.empty() ? std::string("(unnamed)") : field_; }
  void setField(std::string field) { field_ = std::move(field); }
  const std::weak_ptr<T>& weak() const { return target_; }

 private:
  std::weak_ptr<T> target_;
  std::string field_;
};

/// Element `i` of a list field; throws MissingReference naming "field[i]" when it is out of
/// range, empty or destroyed.
template <class T>
T& requireAt(const std::vector<Ref<T>>& list, std::size_t i, std::string_view field) {
  if (i < list.size())
    if (T* t = list[i].get()) return *t;
  throw MissingReference(std::string(field) + "[" + std::to_string(i) + "]");
}

}  // namespace mw
