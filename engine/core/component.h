#pragma once
// Components and behaviours, with the lifecycle the engine calls.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/value.h"

namespace mw {

class Collider;
struct Collision;
struct ControllerColliderHit;
struct ClassInfo;

/// The frame calls a class overrides; a frame pass lists only the components that make it.
enum FrameCall : unsigned char {
  kFixedUpdateCall = 1,
  kUpdateCall = 2,
  kLateUpdateCall = 4,
  kGuiCall = 8,
  kEveryFrameCall = 15,
};

namespace detail {
// The base's own empty call has the base's member type; an override has its class's.
template <class Base>
constexpr unsigned frameCallIf(void (Base::*)(), unsigned, void (Base::*)()) { return 0; }
template <class Base, class C>
constexpr unsigned frameCallIf(void (C::*)(), unsigned bit, void (Base::*)()) { return bit; }
}  // namespace detail

/// Declares a class's registry name; every component class puts this first.
#define MW_CLASS(Name)                                                                              \
 public:                                                                                            \
  static constexpr std::string_view kClassName = #Name;                                             \
  std::string_view className() const override { return kClassName; }                                \
  unsigned declaredFrameCalls(const std::type_info*& declaredIn) const override {                   \
    declaredIn = &typeid(Name);                                                                     \
    using Base = ::mw::Component;                                                                   \
    return ::mw::detail::frameCallIf(&Name::fixedUpdate, ::mw::kFixedUpdateCall, &Base::fixedUpdate) | \
           ::mw::detail::frameCallIf(&Name::update, ::mw::kUpdateCall, &Base::update) |             \
           ::mw::detail::frameCallIf(&Name::lateUpdate, ::mw::kLateUpdateCall, &Base::lateUpdate) | \
           ::mw::detail::frameCallIf(&Name::onGUI, ::mw::kGuiCall, &Base::onGUI);                   \
  }                                                                                                 \
                                                                                                    \
 private:

class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component() = default;
  virtual std::string_view className() const = 0;

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const { return object_->transform(); }
  World& world() const { return object_->world(); }

  bool enabled() const { return enabled_; }
  /// Enabling on an active object calls onEnable (and later the creation call).
  void setEnabled(bool on);
  bool isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }
  bool isDestroyed() const { return destroyed_; }
  std::shared_ptr<Component> sharedFromThis() { return shared_from_this(); }
  const ClassInfo* classInfo() const { return info_; }

  // Lifecycle, in the order the engine makes the calls.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onGUI() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // Contacts, delivered by physics and particles.
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(Collision&) {}
  virtual void onCollisionExit(Collision&) {}
  virtual void onParticleCollision(GameObject&) {}
  virtual void onControllerColliderHit(ControllerColliderHit&) {}

  /// True for game behaviours (frame calls are only made to these and to engine parts that ask).
  /// Fixed for a class: the frame passes list only the components that want them.
  virtual bool wantsFrameCalls() const { return true; }
  /// The frame calls this component's class overrides (FrameCall bits), worked out once.
  unsigned frameCalls();
  /// Written by MW_CLASS; a class without one (or a subclass that lacks its own) gets every call.
  virtual unsigned declaredFrameCalls(const std::type_info*& declaredIn) const {
    declaredIn = nullptr;
    return kEveryFrameCall;
  }

  // Timed routines owned by this component.
  RoutineId startRoutine(Routine routine, std::string_view name = "routine");
  /// Starts the routine registered under `name` (a second start runs a second one).
  RoutineId startRoutine(std::string_view name, const Arg& arg = {});
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

 private:
  friend class GameObject;
  friend class World;
  friend class RoutineScheduler;
  friend class ClassRegistry;
  GameObject* object_ = nullptr;
  const ClassInfo* info_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;
  bool destroyed_ = false;
  unsigned char frameCalls_ = 0xff;  // not worked out yet
};

/// A game behaviour: a component the level designer attaches and fills in.
using Behaviour = Component;

template <class T>
using CompRef = Ref<T>;

}  // namespace mw
