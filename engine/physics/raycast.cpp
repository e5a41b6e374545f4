// Ray casts: the nearest hit among the colliders the query may see. Boxes and spheres are
// hit by exact tests of their own; other shapes go through Bullet's narrow phase.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/internal.h"

namespace mw {
namespace {
// An infinite maxDistance is cut to this length, because the far end must be a real point: a zero
// direction component times infinity would be NaN.
constexpr float kLongestRay = 100000.0f;

// Holds the best hit so far for one cast. The box and sphere tests and Bullet's narrow phase share
// m_closestHitFraction, a fraction of the way from "from" to "to" that starts at 1 and only
// shrinks.
struct Query : btCollisionWorld::RayResultCallback {
  const PhysicsWorld::State* s = nullptr;
  unsigned mask = 0;
  bool ignoreTriggers = false;
  btVector3 from, to;
  ColliderEntry* best = nullptr;
  btVector3 normal;

  // The layer range is checked first because shifting by a negative count, or by 32 and more, is
  // undefined. With mask 4 only layer 2 passes.
  bool visible(const ColliderEntry& e) const {
    int layer = e.collider->gameObject().layer;
    if (layer < 0 || layer > 31 || !(mask & (1u << layer))) return false;
    return !(ignoreTriggers && e.key.trigger);
  }
  bool startsInside(const ColliderEntry& e, const btCollisionObject* o) const {
    auto* convex = dynamic_cast<const btConvexShape*>(e.shape.get());
    if (!convex) return false;  // meshes: back faces are filtered instead
    btTransform pose = o->getWorldTransform();
    // A collider on a body sits at childPose within the body's object, so the two poses are
    // combined to place its shape in the world.
    if (e.body) pose = pose * e.childPose;
    btGjkEpaSolver2::sResults res;
    return btGjkEpaSolver2::SignedDistance(from, 0, convex, pose, res) < 0;
  }
  void take(ColliderEntry& e, const btCollisionObject* o, btScalar fraction, const btVector3& worldNormal) {
    m_closestHitFraction = fraction;
    m_collisionObject = o;
    best = &e;
    normal = worldNormal;
  }
  // Bullet's narrow phase reports here.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // An equal fraction is refused too, so the first of two tied hits stays.
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    // Bullet uses this one field for a compound's child number and for a mesh's triangle number.
    // An object that is a single collider has no children, so its triangle number must not be used
    // for the lookup.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    if (r.m_collisionObject->getUserIndex() == static_cast<int>(EntryKind::Collider)) child = -1;
    ColliderEntry* e = s->colliderAt(r.m_collisionObject, child);
    // Returning the old fraction keeps the ray at its length, so colliders behind a rejected one
    // can still be hit.
    if (!e || !visible(*e) || startsInside(*e, r.m_collisionObject)) return m_closestHitFraction;
    take(*e, r.m_collisionObject, r.m_hitFraction,
         normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
    return r.m_hitFraction;
  }

  // Slabs in the box's frame; a ray from inside the box does not hit it.
  void box(ColliderEntry& e, const btCollisionObject* o, const btBoxShape& shape) {
    // The direction is not normalised, so each slab distance is already a fraction of the ray. For
    // half extents of 1 at the origin and a ray from x = -5 to x = 5, d.x is 10, enter is 0.4 and
    // leave is 0.6, and the normal is -X.
    const btTransform& pose = o->getWorldTransform();
    btVector3 p = pose.invXform(from);
    btVector3 d = pose.getBasis().transpose() * (to - from);
    btVector3 h = shape.getHalfExtentsWithMargin();
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
      // A ray parallel to a slab would divide by zero. Outside the slab it can never hit; inside,
      // this axis sets no limit.
      if (d[i] == 0) {
        if (p[i] < -h[i] || p[i] > h[i]) return;
        continue;
      }
      btScalar t0 = (-h[i] - p[i]) / d[i], t1 = (h[i] - p[i]) / d[i];
      if (t0 > t1) std::swap(t0, t1);
      if (t0 > enter) enter = t0, axis = i;
      leave = std::min(leave, t1);
    }
    // A negative enter means the ray starts inside or the box lies behind it. The last test also
    // drops boxes beyond the ray's end, as the closest fraction starts at 1.
    if (axis < 0 || enter < 0 || enter > leave || enter >= m_closestHitFraction) return;
    btVector3 n(0, 0, 0);
    n[axis] = d[axis] > 0 ? -1 : 1;
    take(e, o, enter, pose.getBasis() * n);
  }

  // Solves a*t*t + 2*b*t + k = 0 for the nearer root. With radius 1 at the origin and a ray from x
  // = -5 to x = 5: a = 100, b = -50, k = 24, disc = 100, so t = 0.4. The hit point less the
  // centre, divided by the radius, is the unit normal.
  void sphere(ColliderEntry& e, const btCollisionObject* o, const btSphereShape& shape) {
    btVector3 c = o->getWorldTransform().getOrigin();
    btVector3 d = to - from, m = from - c;
    btScalar r = shape.getRadius();
    btScalar a = d.length2(), b = m.dot(d), k = m.length2() - r * r;
    if (k < 0 || a == 0) return;  // starts inside
    btScalar disc = b * b - a * k;
    if (disc < 0) return;
    btScalar t = (-b - std::sqrt(disc)) / a;
    if (t < 0 || t > 1 || t >= m_closestHitFraction) return;
    take(e, o, t, (m + d * t) / r);
  }
};

// Walks the broad phase's tree along the ray and tests each candidate as it comes.
struct Walk : btBroadphaseRayCallback {
  Query& q;
  btTransform fromPose, toPose;
  // Fills the fields that the broad phase reads while walking its tree, so it must run before
  // rayTest. The two ends must differ, since normalized() divides by their distance.
  explicit Walk(Query& query) : q(query) {
    btVector3 dir = (q.to - q.from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(q.to - q.from);
    fromPose.setIdentity();
    fromPose.setOrigin(q.from);
    toPose.setIdentity();
    toPose.setOrigin(q.to);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    // Nothing can be nearer than a hit at fraction 0, so later candidates are not tested.
    if (q.m_closestHitFraction == 0) return false;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    ColliderEntry* lone = q.s->colliderAt(o, -1);
    const btCollisionShape* shape = o->getCollisionShape();
    // The exact tests use the object's own pose, which is right only when the object's shape is
    // the collider's shape itself and not a compound around it.
    if (lone && lone->shape.get() == shape) {
      if (!q.visible(*lone)) return true;
      if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        q.box(*lone, o, *static_cast<const btBoxShape*>(shape));
        return true;
      }
      if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        q.sphere(*lone, o, *static_cast<const btSphereShape*>(shape));
        return true;
      }
    }
    // Compounds and other shapes report back through Query::addSingleResult, which checks
    // visibility for each child.
    btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(o), shape, o->getWorldTransform(), q);
    return true;
  }
};
}  // namespace

bool PhysicsWorld::raycast(vec3 origin, vec3 direction, RaycastHit& hit, float maxDistance, unsigned layerMask,
                           QueryTriggers triggers) {
  State& s = *state_;
  // The world as it stands: only when something was added, removed or moved is there a sync,
  // and that sync touches only what changed.
  if (s.dirty || s.syncedPoses != Transform::poseChanges()) s.sync();
  float len = glm::length(direction);
  // Written as negations so that NaN is rejected as well as zero. On every false return hit is
  // left untouched.
  if (!(len > 0) || !(maxDistance > 0)) return false;
  vec3 dir = direction / len;
  float dist = std::isinf(maxDistance) ? kLongestRay : std::min(maxDistance, kLongestRay);

  Query q;
  q.s = &s;
  q.mask = layerMask;
  q.ignoreTriggers = triggers == QueryTriggers::Ignore;
  q.from = toBt(origin);
  q.to = toBt(origin + dir * dist);
  // Keeps a ray that starts within a closed triangle mesh from hitting its walls from behind;
  // startsInside cannot tell for meshes.
  q.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
  Walk walk(q);
  s.dynamics->getBroadphase()->rayTest(q.from, q.to, walk);
  if (!q.best) return false;
  hit.collider = q.best->collider;
  hit.distance = q.m_closestHitFraction * dist;
  hit.point = origin + dir * hit.distance;
  vec3 nrm = toGlm(q.normal);
  float nl = glm::length(nrm);
  // A zero normal cannot be normalised, so the reversed ray direction stands in. The next step
  // turns the normal to face the ray's origin.
  nrm = nl > 0 ? nrm / nl : -dir;
  if (glm::dot(nrm, dir) > 0) nrm = -nrm;
  hit.normal = nrm;
  return true;
}

namespace Physics {
bool raycast(vec3 origin, vec3 direction, RaycastHit& hit, float maxDistance, unsigned layerMask,
             QueryTriggers triggers) {
  // No current world, or a world without physics, counts as a miss.
  if (!World::hasCurrent()) return false;
  auto* pw = World::current().system<PhysicsWorld>();
  return pw && pw->raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}
}  // namespace Physics

}  // namespace mw
