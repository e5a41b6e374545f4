/*
 * Moves a character's capsule through the physics world in three stages: up, sideways with sliding
 * along walls, then down onto the ground. sweep() finds the nearest blocking surface for each
 * stage, and move() collects the hits and reports them once the new position is set. The ground
 * state found by one call decides whether the next may climb a step. Without a physics entry the
 * motion is applied unchecked.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/internal.h"

namespace mw {
namespace {
constexpr int kSlideIterations = 4;
// Lengths below this count as no movement, which also keeps the divisions by length away from
// zero.
constexpr float kTiny = 1e-5f;

struct SweepHit {
  ColliderEntry* collider = nullptr;
  unsigned long long id = 0;
  vec3 point{0}, normal{0};
  float fraction = 1;
};

// Closest solid hit of the capsule moved along `delta`, skipping the controller itself and
// surfaces it is moving away from (so a touching start does not glue it in place).
SweepHit sweep(PhysicsWorld::State& s, const ColliderEntry& self, const btConvexShape& shape, vec3 from, vec3 delta) {
  SweepHit out;
  float len = glm::length(delta);
  if (len < kTiny) return out;
  struct Callback : btCollisionWorld::ConvexResultCallback {
    PhysicsWorld::State* s = nullptr;
    const btCollisionObject* self = nullptr;
    btVector3 dir;
    SweepHit hit;
    bool needsCollision(btBroadphaseProxy* p) const override {
      auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
      // Objects without contact response, such as triggers, do not block the capsule.
      if (o == self || !o->hasContactResponse()) return false;
      return ConvexResultCallback::needsCollision(p);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      // Returning the closest fraction unchanged ignores a hit, while returning a smaller one
      // narrows the rest of the search.
      if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
      btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                       : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      // Walking along +x over a floor with normal +y gives a dot product of 0, so the floor does
      // not stop the walk.
      if (n.dot(dir) > -1e-3f) return m_closestHitFraction;
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      if (r.m_hitCollisionObject->getUserIndex() == static_cast<int>(EntryKind::Collider)) child = -1;
      ColliderEntry* e = s->colliderAt(r.m_hitCollisionObject, child);
      if (!e) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      hit.collider = e;
      hit.id = e->id;
      hit.fraction = r.m_hitFraction;
      hit.point = toGlm(r.m_hitPointLocal);
      hit.normal = glm::normalize(toGlm(n));
      return r.m_hitFraction;
    }
  } cb;
  cb.s = &s;
  cb.self = self.object.get();
  cb.dir = toBt(delta / len);
  // Both rotations are identity, so the capsule stays upright however the transform is turned.
  btTransform a(btQuaternion::getIdentity(), toBt(from)), b(btQuaternion::getIdentity(), toBt(from + delta));
  s.dynamics->convexSweepTest(&shape, a, b, cb, 0);
  return cb.hit;
}
}  // namespace

unsigned CharacterController::move(vec3 motion) {
  flags_ = CollidedNone;
  if (!isActiveAndEnabled()) return flags_;
  Transform& t = transform();
  vec3 start = t.position();
  auto* s = physicsStateOf(*this);
  ColliderEntry* self = s ? s->colliderEntry(this) : nullptr;
  // The sweeps need current colliders, and syncing may create this controller's entry, so it is
  // looked up again.
  if (s && (!self || !self->object || s->dirty)) {
    s->sync();
    self = s->colliderEntry(this);
  }
  if (!self || !self->object) {  // no physics world: move freely
    t.setPosition(start + motion);
    return flags_;
  }

  vec3 scale = glm::abs(t.lossyScale());
  float r = radius * std::max(scale.x, scale.z);
  // Bullet's capsule height excludes the round ends: height 2 and radius 0.5 give 1. A height too
  // small for its radius becomes a sphere.
  float h = std::max(0.0f, height * scale.y - 2 * r);
  btCapsuleShape shape(r, h);
  vec3 offset = center * t.lossyScale();
  float skin = std::max(0.001f, skinWidth);
  std::vector<SweepHit> hits;
  auto record = [&hits](const SweepHit& hit) {
    for (auto& h : hits)
      if (h.id == hit.id) return;
    hits.push_back(hit);
  };
  // Moves `pos` along `delta` until something is hit, stopping one skin short.
  auto advance = [&](vec3& pos, vec3 delta, SweepHit& hit) {
    hit = sweep(*s, *self, shape, pos + offset, delta);
    float len = glm::length(delta);
    if (!hit.collider) {
      pos += delta;
      return;
    }
    // A hit at half of a 1-unit move with a skin of 0.08 allows 0.42. The clamp prevents a step
    // backwards when the surface is nearer than the skin.
    float d = std::max(0.0f, hit.fraction * len - skin);
    pos += delta / len * d;
    record(hit);
  };

  vec3 pos = start;
  vec3 horizontal(motion.x, 0, motion.z);
  // grounded_ still holds the previous call's result here, so a character in the air gets no step
  // climb.
  float climb = glm::length(horizontal) > kTiny && grounded_ ? stepOffset : 0.0f;
  float up = climb + std::max(0.0f, motion.y);
  SweepHit hit;
  float raised = 0;
  if (up > 0) {
    vec3 before = pos;
    advance(pos, vec3(0, up, 0), hit);
    // The rise really made, which a ceiling may have cut short; the way down must undo no more
    // than this.
    raised = pos.y - before.y;
    if (hit.collider) flags_ |= CollidedAbove;
  }

  vec3 remaining = horizontal;
  for (int i = 0; i < kSlideIterations && glm::length(remaining) > kTiny; ++i) {
    vec3 before = pos;
    advance(pos, remaining, hit);
    if (!hit.collider) break;
    flags_ |= CollidedSides;
    vec3 done = pos - before;
    remaining -= done;
    // Flattened, so sliding cannot add height. A purely vertical normal leaves no wall direction,
    // and the loop ends.
    vec3 n(hit.normal.x, 0, hit.normal.z);
    if (glm::length(n) < kTiny) break;
    n = glm::normalize(n);
    // Removes the part that runs into the wall: (1, 0, 1) against normal (-1, 0, 0) leaves (0, 0,
    // 1).
    remaining -= n * glm::dot(remaining, n);
  }

  // Down again by what was climbed plus the motion's fall; this also finds the ground.
  float down = std::max(0.0f, raised - motion.y);
  // The capsule rests one skin above the ground, so the probe must reach beyond the planned
  // descent to find it.
  float probe = down + 2 * skin;
  hit = sweep(*s, *self, shape, pos + offset, vec3(0, -probe, 0));
  grounded_ = false;
  if (hit.collider && hit.fraction * probe <= down + 1.5f * skin) {
    pos.y -= std::max(0.0f, hit.fraction * probe - skin);
    record(hit);
    // At a limit of 45 degrees the normal needs a y of about 0.707. Steeper ground still holds the
    // capsule up but counts as a side, so the next move cannot climb a step from it.
    if (hit.normal.y >= std::cos(slopeLimit * kDeg2Rad) - 1e-4f) {
      grounded_ = true;
      flags_ |= CollidedBelow;
    } else {
      flags_ |= CollidedSides;
    }
  } else {
    pos.y -= down;
  }

  t.setPosition(pos);
  float dt = world().time().deltaTime;
  // Taken from the distance really covered, so a blocked move shows a lower speed than the one
  // asked for.
  velocity_ = dt > 0 ? (pos - start) / dt : vec3(0);
  s->syncCollider(*self);

  // Every collider touched during the move, once, to the controller's own behaviours.
  float moveLength = glm::length(motion);
  vec3 moveDir = moveLength > 0 ? motion / moveLength : vec3(0);
  for (const SweepHit& h : hits) {
    auto it = s->colliders.find(h.id);  // a handler may have disabled it
    ColliderEntry* touched = it == s->colliders.end() ? nullptr : it->second.get();
    if (!touched || !gameObject().activeInHierarchy()) continue;
    ControllerColliderHit info;
    info.controller = this;
    info.collider = touched->collider;
    info.gameObject = &touched->collider->gameObject();
    info.point = h.point;
    info.normal = h.normal;
    info.moveDirection = moveDir;
    info.moveLength = moveLength;
    auto comps = gameObject().components();
    for (auto& c : comps) {
      // Tested for each component, because an earlier handler may have destroyed or disabled it.
      if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
      world().guarded(*c, "onControllerColliderHit", [&] { c->onControllerColliderHit(info); });
    }
  }
  return flags_;
}

}  // namespace mw
