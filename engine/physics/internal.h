#pragma once
// Bullet-side bookkeeping shared by the physics sources (not part of the engine contract).
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/physics/physics.h"

namespace mw {

struct BodyEntry;
struct VehicleEntry;

inline btVector3 toBt(vec3 v) { return {v.x, v.y, v.z}; }
inline vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(quat q) { return {q.x, q.y, q.z, q.w}; }
inline quat toGlm(const btQuaternion& q) { return quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform poseOf(const Transform& t) { return btTransform(toBt(t.rotation()), toBt(t.position())); }

enum class EntryKind { Collider = 1, Body = 2 };

/// The shape parameters a collider had when its Bullet shape was built.
struct ShapeKey {
  int type = -1;
  bool trigger = false;
  bool convex = false;
  vec3 a{0}, b{0};
  vec3 center{0};
  std::string mesh;
  bool operator==(const ShapeKey&) const = default;
};

// What every step reads of every collider comes first, so the walk touches few cache lines.
struct alignas(64) ColliderEntry {
  Collider* collider = nullptr;
  unsigned long long id = 0;
  unsigned long long version = ~0ull;
  unsigned long long epoch = ~0ull;
  /// The body whose object gets this collider's calls too (also for triggers on a body).
  BodyEntry* owner = nullptr;
  /// The body whose compound holds the shape (solid colliders on a body).
  BodyEntry* body = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  bool isController = false;
  bool inWorld = false;
  bool inStep = false;  // scratch: in sync before its body's pose is written back
  ShapeKey key;
  std::unique_ptr<btTriangleMesh> triangles;
  /// A triangle mesh at unit scale, which `shape` scales (a new scale needs no new tree).
  std::unique_ptr<btBvhTriangleMeshShape> meshTree;
  /// Its own Bullet object when it stands alone (static or trigger); nullptr as a body's child.
  std::unique_ptr<btCollisionObject> object;
  int childIndex = -1;
  btTransform childPose = btTransform::getIdentity();
};

struct BodyEntry {
  Rigidbody* rb = nullptr;
  unsigned long long id = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;  // only for several shapes, or one off the body's centre
  std::unique_ptr<btEmptyShape> empty;
  std::vector<ColliderEntry*> children;  // compound child i is children[i]
  bool inWorld = false;
  bool dirty = true;
  unsigned long long version = ~0ull;
  // parameters the Bullet body was made with
  float mass = -1, drag = -1, angularDrag = -1;
  bool kinematic = false, gravity = true, canSleep = true;
  vec3 com{0};
  VehicleEntry* vehicle = nullptr;
};

struct WheelEntry {
  WheelCollider* wheel = nullptr;
  BodyEntry* body = nullptr;
  unsigned long long version = ~0ull;
};

struct VehicleEntry {
  BodyEntry* body = nullptr;
  std::unique_ptr<btVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  btRaycastVehicle::btVehicleTuning tuning;
  std::vector<WheelEntry*> wheels;
  bool dirty = true;
};

struct WheelCollider::Impl {
  float rpm = 0;
  bool grounded = false;
  vec3 position{0};
  quat rotation{1, 0, 0, 0};
  float rotationAngle = 0;
  bool posed = false;
};

struct PairKey {
  unsigned long long a, b;
  auto operator<=>(const PairKey&) const = default;
};

struct ContactInfo {
  bool trigger = false;
  vec3 point{0}, normal{0};  // normal points from b to a
  vec3 relativeVelocity{0};
};

struct PhysicsWorld::State {
  World* world = nullptr;
  btDefaultCollisionConfiguration config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btBroadphaseInterface> broadphase;
  std::unique_ptr<btOverlapFilterCallback> filter;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;

  unsigned long long nextId = 1;
  std::map<unsigned long long, std::unique_ptr<ColliderEntry>> colliders;  // registration order
  std::unordered_map<const Collider*, ColliderEntry*> colliderOf;
  std::map<unsigned long long, std::unique_ptr<BodyEntry>> bodies;
  // The same entries in the same order, for the walks every step makes (a map walk costs more).
  std::vector<ColliderEntry*> colliderList;
  std::vector<BodyEntry*> bodyList;
  std::unordered_map<const Rigidbody*, BodyEntry*> bodyOf;
  std::map<unsigned long long, std::unique_ptr<WheelEntry>> wheels;
  std::unordered_map<const WheelCollider*, WheelEntry*> wheelOf;
  // By the body's creation number: vehicles update in an order that does not depend on memory.
  std::map<unsigned long long, std::unique_ptr<VehicleEntry>> vehicles;
  unsigned long long epoch = 1;  // bumped when bodies come or go
  struct Contact {
    PairKey key;
    ContactInfo info;
  };
  std::vector<Contact> contacts;  // sorted by key
  std::vector<Contact> touching;  // scratch for the next step's contacts
  std::vector<std::uint32_t> touchingOrder;  // scratch: `touching` by key
  std::vector<Contact> sortedTouching;       // scratch
  unsigned long long syncedPoses = ~0ull;  // Transform::poseChanges() when last in sync
  int riders = 0;  // standalone colliders (triggers, controllers) that move with a body
  bool nestedBodies = false;
  // GameObject::hierarchyChanges() and `epoch` when every collider's and wheel's body was
  // last looked up: while both stand, a moved object keeps the body it had.
  unsigned long long linkedHierarchy = ~0ull, linkedEpoch = ~0ull;
  bool linksMayHaveChanged() const {
    return dirty || linkedHierarchy != GameObject::hierarchyChanges() || linkedEpoch != epoch;
  }  // a body below another body's object moves when that one is written back
  bool dirty = true;

  // registration from the components
  void addCollider(Collider& c);
  void removeCollider(const Collider& c);
  void addBody(Rigidbody& rb);
  void removeBody(const Rigidbody& rb);
  void addWheel(WheelCollider& w);
  void removeWheel(const WheelCollider& w);
  BodyEntry* bodyEntry(const Rigidbody* rb) const {
    auto it = bodyOf.find(rb);
    return it == bodyOf.end() ? nullptr : it->second;
  }
  /// The body a collider or wheel on `o` belongs to: the nearest registered one up from `o`.
  BodyEntry* bodyAbove(const GameObject& o) const;
  ColliderEntry* colliderEntry(const Collider* c) const {
    auto it = colliderOf.find(c);
    return it == colliderOf.end() ? nullptr : it->second;
  }

  void sync();
  /// `unmoved`: no pose has changed since the last sync but the bodies' own write-back, so
  /// every entry's version is still the one it has (no walk up its parents).
  void syncBody(BodyEntry& b, bool unmoved = false);
  void rebuildBody(BodyEntry& b);
  void syncCollider(ColliderEntry& e, bool unmoved = false);
  void syncVehicles(bool unmoved = false);
  void rebuildVehicle(VehicleEntry& v);
  void applyWheels(float dt);
  void readWheels(float dt);
  void writeBack();
  void detach(ColliderEntry& e);
  void removeFromWorld(ColliderEntry& e);
  void removeFromWorld(BodyEntry& b);
  void addToWorld(BodyEntry& b);
  /// The collider a Bullet object (and compound child index) stands for.
  ColliderEntry* colliderAt(const btCollisionObject* o, int childIndex) const;
  void gatherContacts();
  void dropContactsOf(unsigned long long id);
  /// Whether a pair may touch at all (bodies, triggers, controllers).
  bool pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
};

/// Builds a Bullet shape for a collider at the given world scale.
ShapeKey shapeKeyOf(const Collider& c, bool forBody);
/// Whether the collider's own fields still give `key` (scale comes with the pose, checked apart).
/// Inline: it runs every step for every collider, so no casts that search and no copies.
inline bool sameShapeFields(const Collider& c, const ShapeKey& k, bool isController, bool forBody) {
  if (c.isTrigger != k.trigger || c.center != k.center) return false;
  switch (k.type) {
    case 0:
      return static_cast<const BoxCollider&>(c).size == k.a;
    case 1:
      return static_cast<const SphereCollider&>(c).radius == k.a.x;
    case 2:
      if (isController) {
        auto& cc = static_cast<const CharacterController&>(c);
        return cc.radius == k.a.x && cc.height == k.a.y;
      } else {
        auto& cap = static_cast<const CapsuleCollider&>(c);
        return vec3(cap.radius, cap.height, static_cast<float>(std::clamp(cap.direction, 0, 2))) == k.a;
      }
    case 3: {
      auto& m = static_cast<const MeshCollider&>(c);
      return m.size == k.a && (m.convex || forBody) == k.convex && m.mesh == k.mesh;
    }
    default:
      return true;
  }
}

/// A triangle mesh (not convex) is built at unit scale into `tree` and scaled by the shape
/// returned; `tree` and `tris` are left empty for other shapes.
std::unique_ptr<btCollisionShape> buildShape(const ShapeKey& key, vec3 scale, std::unique_ptr<btTriangleMesh>& tris,
                                             std::unique_ptr<btBvhTriangleMeshShape>& tree);
/// The same triangle mesh at another scale, from the tree `buildShape` made; nullptr when
/// the scale cannot be taken (a zero axis).
std::unique_ptr<btCollisionShape> rescaledMesh(btBvhTriangleMeshShape& tree, vec3 scale);
/// Local offset of a collider's shape centre (center scaled by the object's scale).
vec3 scaledCenter(const Collider& c, vec3 scale);
/// Triangles of a renderer primitive of unit size.
void primitiveTriangles(const std::string& mesh, std::vector<vec3>& verts, std::vector<int>& indices);
bool isPrimitiveMesh(const std::string& mesh);

PhysicsWorld::State* physicsStateOf(const Component& c);

}  // namespace mw

namespace mw {
struct Rigidbody::Impl {
  bool hasVelocity = false, hasAngular = false;
  vec3 velocity{0}, angular{0};
};
}  // namespace mw
