#include <algorithm>
#include <cmath>

#include "engine/physics/internal.h"

namespace mw {
namespace {
constexpr float kTwoPi = 6.28318530718f;
// Rolling resistance held while coasting, so a parked vehicle does not creep (per kg).
constexpr float kRollingResistance = 0.2f;
constexpr float kFrictionSlip = 2.0f;
constexpr float kRollInfluence = 0.1f;

// The wheels' rays see everything solid except the chassis itself.
class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(btDynamicsWorld* w, const btCollisionObject* self) : world_(w), self_(self) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
      Callback(const btVector3& f, const btVector3& t, const btCollisionObject* self)
          : ClosestRayResultCallback(f, t), self(self) {}
      bool needsCollision(btBroadphaseProxy* p) const override {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (o == self || !o->hasContactResponse()) return false;
        return ClosestRayResultCallback::needsCollision(p);
      }
      const btCollisionObject* self;
    } cb(from, to, self_);
    world_->rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }

 private:
  btDynamicsWorld* world_;
  const btCollisionObject* self_;
};

// The wheel's hard point in the chassis frame (the body's centre of mass frame). Composed
// from the local poses below the body, not through world space: far from the origin that
// would cost the point its last digits.
btVector3 connectionOf(const BodyEntry& b, const WheelCollider& w) {
  const GameObject* bodyObject = &b.rb->gameObject();
  vec3 p(0);
  const GameObject* at = &w.gameObject();
  for (; at && at != bodyObject; at = at->parent()) {
    const Transform& t = at->transform();
    p = t.localRotation() * (t.localScale() * p) + t.localPosition();
  }
  // Not below its body after all, or a scaled parent above the body (whose scale need not
  // follow the body's axes): through world space.
  const GameObject* above = bodyObject->parent();
  if (!at || (above && above->transform().lossyScale() != vec3(1))) {
    btTransform chassis = poseOf(b.rb->transform()) * btTransform(btQuaternion::getIdentity(), toBt(b.rb->centerOfMass));
    return chassis.inverse() * toBt(w.transform().position());
  }
  return toBt(b.rb->transform().lossyScale() * p - b.rb->centerOfMass);
}
}  // namespace

void PhysicsWorld::State::syncVehicles(bool unmoved) {
  // Which body a wheel is on, and where on it, changes only with the objects' poses or parents.
  for (auto& [id, w] : wheels) {
    if (unmoved || !linksMayHaveChanged()) break;
    BodyEntry* b = bodyAbove(w->wheel->gameObject());
    if (b != w->body) {
      if (w->body)
        if (auto it = vehicles.find(w->body->id); it != vehicles.end()) {
          std::erase(it->second->wheels, w.get());
          it->second->dirty = true;
        }
      w->body = b;
      if (b) {
        auto& v = vehicles[b->id];
        if (!v) {
          v = std::make_unique<VehicleEntry>();
          v->body = b;
        }
        v->wheels.push_back(w.get());
        v->dirty = true;
      }
    }
  }
  for (auto it = vehicles.begin(); it != vehicles.end();) {
    VehicleEntry& v = *it->second;
    if (v.wheels.empty()) {
      v.body->vehicle = nullptr;
      it = vehicles.erase(it);
      continue;
    }
    // A wheel moved on the chassis or changed its size: build the vehicle again.
    if (!v.dirty && v.vehicle) {
      for (int i = 0; i < v.vehicle->getNumWheels() && i < static_cast<int>(v.wheels.size()); ++i) {
        const btWheelInfo& info = v.vehicle->getWheelInfo(i);
        const WheelCollider& w = *v.wheels[i]->wheel;
        if ((!unmoved && (info.m_chassisConnectionPointCS - connectionOf(*v.body, w)).length2() > 1e-6f) ||
            info.m_wheelsRadius != w.radius || info.m_suspensionRestLength1 != w.suspensionDistance) {
          v.dirty = true;
          break;
        }
      }
    }
    if (v.dirty) rebuildVehicle(v);
    ++it;
  }
}

void PhysicsWorld::State::rebuildVehicle(VehicleEntry& v) {
  v.vehicle.reset();
  BodyEntry& b = *v.body;
  if (!b.body) return;
  b.vehicle = &v;
  b.body->forceActivationState(DISABLE_DEACTIVATION);  // a sleeping chassis ignores its wheels
  v.raycaster = std::make_unique<WheelRaycaster>(dynamics.get(), b.body.get());
  v.vehicle = std::make_unique<btRaycastVehicle>(v.tuning, b.body.get(), v.raycaster.get());
  v.vehicle->setCoordinateSystem(0, 1, 2);
  float mass = std::max(b.rb->mass, 1e-3f);
  for (WheelEntry* we : v.wheels) {
    const WheelCollider& w = *we->wheel;
    btVector3 cp = connectionOf(b, w);
    // The axle points left so that a positive engine force drives towards +Z.
    btWheelInfo& info = v.vehicle->addWheel(cp, btVector3(0, -1, 0), btVector3(-1, 0, 0), w.suspensionDistance,
                                            w.radius, v.tuning, cp.z() > 0);
    info.m_suspensionStiffness = w.suspensionStiffness / mass;
    info.m_wheelsDampingCompression = w.suspensionDamping / mass;
    info.m_wheelsDampingRelaxation = w.suspensionDamping / mass;
    info.m_frictionSlip = kFrictionSlip;
    info.m_rollInfluence = kRollInfluence;
    info.m_maxSuspensionForce = mass * 9.81f * 20;
    info.m_maxSuspensionTravelCm = std::max(1.0f, w.suspensionDistance * 100);
  }
  v.vehicle->resetSuspension();
  v.dirty = false;
}

void PhysicsWorld::State::applyWheels(float dt) {
  for (auto& [bp, v] : vehicles) {
    if (!v->vehicle) continue;
    float mass = std::max(v->body->rb->mass, 1e-3f);
    int n = v->vehicle->getNumWheels();
    for (int i = 0; i < n && i < static_cast<int>(v->wheels.size()); ++i) {
      const WheelCollider& w = *v->wheels[i]->wheel;
      float r = std::max(w.radius, 1e-3f);
      float engine = w.isActiveAndEnabled() ? w.motorTorque / r : 0.0f;
      // Bullet's brake is an impulse cap per step.
      float brake = w.isActiveAndEnabled() ? std::max(0.0f, w.brakeTorque) / r * dt : 0.0f;
      if (brake > 0) engine = 0;  // the brake is ignored while a force drives the wheel
      else if (engine == 0) brake = kRollingResistance * mass / static_cast<float>(n) * dt;
      v->vehicle->applyEngineForce(engine, i);
      v->vehicle->setBrake(brake, i);
      v->vehicle->setSteeringValue(w.steerAngle * kDeg2Rad, i);
    }
    // Wheel forces go in before the step (not as a Bullet action after it), so the body's
    // velocity read after the step is not offset by one step of gravity at rest.
    v->vehicle->updateVehicle(dt);
  }
}

void PhysicsWorld::State::readWheels(float dt) {
  for (auto& [bp, v] : vehicles) {
    if (!v->vehicle) continue;
    quat chassis = toGlm(v->vehicle->getChassisWorldTransform().getRotation());
    for (int i = 0; i < v->vehicle->getNumWheels() && i < static_cast<int>(v->wheels.size()); ++i) {
      WheelCollider& w = *v->wheels[i]->wheel;
      const btWheelInfo& info = v->vehicle->getWheelInfo(i);
      auto* impl = w.impl();
      if (!impl) continue;
      impl->grounded = info.m_raycastInfo.m_isInContact;  // read before the pose update clears it
      v->vehicle->updateWheelTransform(i, false);
      // No engine model: the wheel turns as fast as it rolls.
      float omega = dt > 0 ? info.m_deltaRotation / dt : 0.0f;
      impl->rpm = omega * 60.0f / kTwoPi;
      impl->rotationAngle = std::fmod(impl->rotationAngle + info.m_deltaRotation, kTwoPi);
      impl->position = toGlm(info.m_worldTransform.getOrigin());
      impl->posed = true;
      impl->rotation = chassis * glm::angleAxis(w.steerAngle * kDeg2Rad, kUp) * glm::angleAxis(impl->rotationAngle, kRight);
    }
  }
}

}  // namespace mw
