#pragma once
// Rigid bodies, colliders, triggers, ray casts, wheels and the character controller (Bullet).
#include <limits>
#include <memory>
#include <string>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/engine_system.h"

namespace mw {

class Rigidbody;
class PhysicsWorld;
class Collider;

class Rigidbody : public Component {
  MW_CLASS(Rigidbody)
 public:
  static void describe(ClassBuilder<Rigidbody>& c);
  bool wantsFrameCalls() const override { return false; }

  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool interpolate = false;
  vec3 centerOfMass{0};  // local
  /// False keeps the body awake however still it lies.
  bool canSleep = true;
  /// Moments of inertia about the local axes; zero works them out from the colliders' bounds,
  /// so a long thin part (a spray bar) can collide without changing how the body turns.
  vec3 inertiaTensor{0};

  bool isKinematic() const { return kinematic_; }
  /// Switching keeps the pose; a kinematic body follows its transform.
  void setKinematic(bool on);
  vec3 velocity() const;
  void setVelocity(vec3 v);
  vec3 angularVelocity() const;
  void setAngularVelocity(vec3 v);
  void addForce(vec3 force);
  void addTorque(vec3 torque);
  void setUseGravity(bool on);
  void setCenterOfMass(vec3 local);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  struct Impl;
  Impl* impl() const { return impl_.get(); }

 private:
  bool kinematic_ = false;
  std::shared_ptr<Impl> impl_;
};

class Collider : public Component {
 public:
  bool wantsFrameCalls() const override { return false; }
  bool isTrigger = false;
  vec3 center{0};
  /// The rigid body this collider belongs to (its own object's or a parent's), or nullptr.
  Rigidbody* attachedRigidbody() const;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  struct Impl;
  Impl* impl() const { return impl_.get(); }

 protected:
  std::shared_ptr<Impl> impl_;
};

class BoxCollider : public Collider {
  MW_CLASS(BoxCollider)
 public:
  static void describe(ClassBuilder<BoxCollider>& c);
  vec3 size{1, 1, 1};  // local, scaled by the object's scale
};

class SphereCollider : public Collider {
  MW_CLASS(SphereCollider)
 public:
  static void describe(ClassBuilder<SphereCollider>& c);
  float radius = 0.5f;
};

class CapsuleCollider : public Collider {
  MW_CLASS(CapsuleCollider)
 public:
  static void describe(ClassBuilder<CapsuleCollider>& c);
  float radius = 0.5f;
  float height = 2;
  int direction = 1;  // 0 x, 1 y, 2 z
};

/// A collider shaped like one of the renderer's primitive meshes (static triangles, or a hull when dynamic).
class MeshCollider : public Collider {
  MW_CLASS(MeshCollider)
 public:
  static void describe(ClassBuilder<MeshCollider>& c);
  std::string mesh = "box";
  bool convex = false;
  vec3 size{1, 1, 1};  // local size of the primitive (as the renderer's mesh size)
};

struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // its object
  Rigidbody* rigidbody = nullptr;
  vec3 point{0};
  vec3 normal{0};
  vec3 relativeVelocity{0};
};

struct RaycastHit {
  Collider* collider = nullptr;
  vec3 point{0};
  vec3 normal{0};
  float distance = 0;
  GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
  Transform* transform() const { return collider ? &collider->transform() : nullptr; }
  Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
};

enum class QueryTriggers { Collide, Ignore };

namespace Physics {
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
/// Nearest hit along the ray; a ray starting inside a collider does not hit that collider.
bool raycast(vec3 origin, vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
             unsigned layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide);
vec3 gravity();
}  // namespace Physics

/// A wheel on a child object of a vehicle body (the body is found up the hierarchy).
class WheelCollider : public Component {
  MW_CLASS(WheelCollider)
 public:
  static void describe(ClassBuilder<WheelCollider>& c);
  bool wantsFrameCalls() const override { return false; }

  float radius = 0.5f;
  float suspensionDistance = 0.3f;
  float suspensionStiffness = 35000;
  float suspensionDamping = 4500;
  float mass = 20;
  float motorTorque = 0;  // N·m
  float brakeTorque = 0;  // N·m
  float steerAngle = 0;   // degrees, positive turns right

  /// Revolutions per minute from the wheel's rolling speed.
  float rpm() const;
  bool isGrounded() const;
  /// World pose of the wheel (suspension and spin applied).
  void getWorldPose(vec3& position, quat& rotation) const;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  struct Impl;
  Impl* impl() const { return impl_.get(); }

 private:
  std::shared_ptr<Impl> impl_;
};

enum CollisionFlags : unsigned { CollidedNone = 0, CollidedSides = 1, CollidedAbove = 2, CollidedBelow = 4 };

struct ControllerColliderHit {
  class CharacterController* controller = nullptr;
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  vec3 point{0};
  vec3 normal{0};
  vec3 moveDirection{0};
  float moveLength = 0;
};

/// A capsule moved by `move`, sliding along walls and stepping over small ledges.
class CharacterController : public Collider {
  MW_CLASS(CharacterController)
 public:
  static void describe(ClassBuilder<CharacterController>& c);
  float radius = 0.5f;
  float height = 2;
  float stepOffset = 0.3f;
  float slopeLimit = 45;
  float skinWidth = 0.08f;

  /// Moves by `motion` (world units); every collider touched gets the touch call.
  unsigned move(vec3 motion);
  bool isGrounded() const { return grounded_; }
  vec3 velocity() const { return velocity_; }
  unsigned collisionFlags() const { return flags_; }

 private:
  bool grounded_ = false;
  vec3 velocity_{0};
  unsigned flags_ = CollidedNone;
};

/// The Bullet world: fixed steps of game time, transform sync, contact and trigger calls.
class PhysicsWorld : public EngineSystem {
 public:
  SystemSlot slot() const override { return SystemSlot::Physics; }
  PhysicsWorld();
  ~PhysicsWorld() override;
  void fixedStep(World& world, float dt) override;
  void sceneUnloading(World& world) override;

  bool raycast(vec3 origin, vec3 direction, RaycastHit& hit, float maxDistance = Physics::kInfinity,
               unsigned layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide);
  vec3 gravity() const;
  void setGravity(vec3 g);
  /// Brings the Bullet side up to date with the objects (done before each step and query).
  void sync();
  long long steps() const { return steps_; }

  struct State;
  State& state() { return *state_; }

 private:
  std::unique_ptr<State> state_;
  long long steps_ = 0;
};

/// Adds the physics system to the world (once) and returns it.
PhysicsWorld& installPhysics(World& world);
/// Registers the physics component classes with the class registry.
void registerPhysicsClasses();

}  // namespace mw
