/*
 * Connects the physics components to the physics world's state and to their loadable fields.
 * Enabling a component adds it to that state and disabling removes it, while the describe
 * functions list the fields that can be set by name and refuse bad values. A rigidbody may exist
 * without a simulation body, so its velocity calls use the body when there is one and otherwise
 * fall back on values kept in the component. Wheels likewise answer from a record of their own,
 * with defaults until it is filled.
 */
#include "engine/physics/classes.h"
#include "engine/physics/internal.h"

namespace mw {
namespace {
// Null unless the world state, the entry and its simulation body all exist, so callers need just
// one test before they use the body.
BodyEntry* entryOf(const Rigidbody& rb) {
  auto* s = physicsStateOf(rb);
  BodyEntry* b = s ? s->bodyEntry(&rb) : nullptr;
  return b && b->body ? b : nullptr;
}

template <class T>
void colliderFields(ClassBuilder<T>& c) {
  // A pointer to an inherited member has the base class's type. The casts make it a member of T,
  // to match the builder for T.
  c.field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger))
      .field("center", static_cast<vec3 T::*>(&Collider::center));
}
}  // namespace

// ---------------------------------------------------------------- Rigidbody

void Rigidbody::describe(ClassBuilder<Rigidbody>& c) {
  c.field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("useGravity", &Rigidbody::useGravity)
      .field("interpolate", &Rigidbody::interpolate)
      .field("centerOfMass", &Rigidbody::centerOfMass)
      .customField("inertiaTensor",
                   [](Rigidbody& rb, FieldReader& r) {
                     vec3 v{0};
                     if (!r.read(v)) return false;
                     // Checked before it is stored, so a refused tensor leaves the old one in
                     // place. Zero is accepted on each axis.
                     if (v.x < 0 || v.y < 0 || v.z < 0) return r.fail("takes no negative moment of inertia");
                     rb.inertiaTensor = v;
                     return true;
                   })
      .customField("isKinematic", [](Rigidbody& rb, FieldReader& r) {
        bool on = false;
        if (!r.read(on)) return false;
        // Goes through the setter, not the field, so that a change also marks the world state for
        // its next sync.
        rb.setKinematic(on);
        return true;
      });
}

void Rigidbody::setKinematic(bool on) {
  // Setting the same value again must not cost a rebuild.
  if (on == kinematic_) return;
  // The world rebuilds the body at its next sync, from the object's current pose.
  kinematic_ = on;
  if (auto* s = physicsStateOf(*this)) s->dirty = true;
}

vec3 Rigidbody::velocity() const {
  if (BodyEntry* b = entryOf(*this)) return toGlm(b->body->getLinearVelocity());
  return impl_ ? impl_->velocity : vec3(0);
}

void Rigidbody::setVelocity(vec3 v) {
  // A dirty entry is treated like a missing body: the value goes into the component and not into
  // the body. The flag set with it tells a stored velocity of zero from none stored.
  if (BodyEntry* b = entryOf(*this); b && !b->dirty) {
    b->body->setLinearVelocity(toBt(v));
    // Bullet lets resting bodies sleep and does not move them; without waking it, a body at rest
    // could ignore its new velocity.
    b->body->activate(true);
    return;
  }
  if (!impl_) impl_ = std::make_shared<Impl>();
  impl_->velocity = v;
  impl_->hasVelocity = true;
}

vec3 Rigidbody::angularVelocity() const {
  if (BodyEntry* b = entryOf(*this)) return toGlm(b->body->getAngularVelocity());
  return impl_ ? impl_->angular : vec3(0);
}

void Rigidbody::setAngularVelocity(vec3 v) {
  // Follows the same rule as the linear velocity, with a flag of its own, so either can be stored
  // without the other.
  if (BodyEntry* b = entryOf(*this); b && !b->dirty) {
    b->body->setAngularVelocity(toBt(v));
    b->body->activate(true);
    return;
  }
  if (!impl_) impl_ = std::make_shared<Impl>();
  impl_->angular = v;
  impl_->hasAngular = true;
}

void Rigidbody::addForce(vec3 force) {
  // Unlike a velocity, a force is not kept for later: without a body, or on a kinematic one, the
  // call does nothing.
  if (BodyEntry* b = entryOf(*this); b && !b->kinematic) {
    // Applied at the centre of mass, so it pushes the body without spinning it.
    b->body->applyCentralForce(toBt(force));
    b->body->activate(true);
  }
}

void Rigidbody::addTorque(vec3 torque) {
  // Dropped under the same conditions as a force; callers that need the spin to outlast a missing
  // body must set the angular velocity.
  if (BodyEntry* b = entryOf(*this); b && !b->kinematic) {
    b->body->applyTorque(toBt(torque));
    b->body->activate(true);
  }
}

void Rigidbody::setUseGravity(bool on) { useGravity = on; }
void Rigidbody::setCenterOfMass(vec3 local) { centerOfMass = local; }

void Rigidbody::awake() {}
void Rigidbody::onEnable() {
  // Without a physics state there is nothing to join, and the component stays enabled but
  // unsimulated.
  if (auto* s = physicsStateOf(*this)) s->addBody(*this);
}
void Rigidbody::onDisable() {
  if (auto* s = physicsStateOf(*this)) s->removeBody(*this);
}
void Rigidbody::onDestroy() { onDisable(); }

// ---------------------------------------------------------------- colliders

Rigidbody* Collider::attachedRigidbody() const {
  // The search starts at the collider's own object and climbs, so the nearest body wins. A
  // disabled body is passed over and the search goes on: a collider on a child of a car with an
  // active body belongs to the car.
  for (const GameObject* at = &gameObject(); at; at = at->parent())
    for (auto& c : at->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

void Collider::awake() {}
void Collider::onEnable() {
  if (auto* s = physicsStateOf(*this)) s->addCollider(*this);
}
void Collider::onDisable() {
  if (auto* s = physicsStateOf(*this)) s->removeCollider(*this);
}
// Destruction takes the same way out as disabling, so the world state is asked to drop the
// collider in either case.
void Collider::onDestroy() { onDisable(); }

void BoxCollider::describe(ClassBuilder<BoxCollider>& c) {
  colliderFields(c);
  c.field("size", &BoxCollider::size);
}

void SphereCollider::describe(ClassBuilder<SphereCollider>& c) {
  colliderFields(c);
  c.field("radius", &SphereCollider::radius);
}

void CapsuleCollider::describe(ClassBuilder<CapsuleCollider>& c) {
  colliderFields(c);
  c.field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height);
  c.customField("direction", [](CapsuleCollider& cap, FieldReader& r) {
    int d = 1;
    if (!r.read(d)) return false;
    // The value picks an axis by index, so anything outside 0 to 2 is refused and the old
    // direction stays.
    if (d < 0 || d > 2) return r.fail("direction must be 0 (x), 1 (y) or 2 (z)");
    cap.direction = d;
    return true;
  });
}

void MeshCollider::describe(ClassBuilder<MeshCollider>& c) {
  colliderFields(c);
  c.field("convex", &MeshCollider::convex).field("size", &MeshCollider::size);
  c.customField("mesh", [](MeshCollider& m, FieldReader& r) {
    std::string s;
    if (!r.read(s)) return false;
    // Only the built-in shapes are accepted; an unknown name fails at load and leaves the mesh
    // unchanged.
    if (!isPrimitiveMesh(s)) return r.fail("unknown mesh \"" + s + "\" (box, cylinder, sphere, capsule, plane, quad, dome)");
    m.mesh = s;
    return true;
  });
}

void CharacterController::describe(ClassBuilder<CharacterController>& c) {
  // Takes the centre alone and not the shared collider fields, so "isTrigger" is not a field of
  // this class.
  c.field("center", static_cast<vec3 CharacterController::*>(&Collider::center))
      .field("radius", &CharacterController::radius)
      .field("height", &CharacterController::height)
      .field("stepOffset", &CharacterController::stepOffset)
      .field("slopeLimit", &CharacterController::slopeLimit)
      .field("skinWidth", &CharacterController::skinWidth);
}

// ---------------------------------------------------------------- wheels

void WheelCollider::describe(ClassBuilder<WheelCollider>& c) {
  c.field("radius", &WheelCollider::radius)
      .field("suspensionDistance", &WheelCollider::suspensionDistance)
      .field("suspensionStiffness", &WheelCollider::suspensionStiffness)
      .field("suspensionDamping", &WheelCollider::suspensionDamping)
      .field("mass", &WheelCollider::mass)
      .field("motorTorque", &WheelCollider::motorTorque)
      .field("brakeTorque", &WheelCollider::brakeTorque)
      .field("steerAngle", &WheelCollider::steerAngle);
}

float WheelCollider::rpm() const { return impl_ ? impl_->rpm : 0.0f; }
bool WheelCollider::isGrounded() const { return impl_ && impl_->grounded; }

void WheelCollider::getWorldPose(vec3& position, quat& rotation) const {
  // Until a pose has been recorded for the wheel, its object's own transform stands in, so both
  // outputs are always set.
  if (impl_ && impl_->posed) {
    position = impl_->position;
    rotation = impl_->rotation;
    return;
  }
  position = transform().position();
  rotation = transform().rotation();
}

void WheelCollider::awake() {
  if (!impl_) impl_ = std::make_shared<Impl>();
}
void WheelCollider::onEnable() {
  // Created here as well as in awake, so the record exists before the wheel is added whichever
  // call comes first. An existing one is kept when the wheel is enabled again.
  if (!impl_) impl_ = std::make_shared<Impl>();
  if (auto* s = physicsStateOf(*this)) s->addWheel(*this);
}
void WheelCollider::onDisable() {
  if (auto* s = physicsStateOf(*this)) s->removeWheel(*this);
  // A disabled wheel reports no spin and no ground contact, not its last readings.
  if (impl_) impl_->rpm = 0, impl_->grounded = false;
}
void WheelCollider::onDestroy() { onDisable(); }

void registerPhysicsClasses() {
  // The collider base class is not registered itself; its fields reach the registry through the
  // classes derived from it.
  auto& r = ClassRegistry::instance();
  r.add<Rigidbody>();
  r.add<BoxCollider>();
  r.add<SphereCollider>();
  r.add<CapsuleCollider>();
  r.add<MeshCollider>();
  r.add<WheelCollider>();
  r.add<CharacterController>();
}

}  // namespace mw
