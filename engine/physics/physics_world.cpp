/*
 * Keeps a Bullet world in step with the game's components and turns what touches there into enter
 * and exit calls. Components register as entries with rising ids; nothing reaches Bullet until the
 * next sync, which handles colliders first, then bodies, then vehicles. A fixed step syncs, drives
 * the wheels, runs Bullet once, copies body poses back to the transforms and compares the touching
 * pairs with those of the step before. The dirty flags, the epoch and the transform versions
 * shared by these stages decide what can be skipped, so code that changes a link or a pose must
 * keep them right.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/internal.h"

namespace mw {
namespace {
constexpr float kTriggerDepth = 0.0f;    // a trigger counts once shapes overlap
constexpr float kTouchDistance = 0.01f;  // resting contacts flicker around zero
constexpr float kPoseTolerance = 1e-4f;

// Bullet asks this for each overlapping pair as it processes them, so a change of owner or trigger
// state counts even for a pair formed earlier. The base class's own test, which skips pairs where
// both objects sleep, is not called.
class Dispatcher : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* c, PhysicsWorld::State* s) : btCollisionDispatcher(c), s_(s) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return s_->pairAllowed(a, b);
  }

 private:
  PhysicsWorld::State* s_;
};

// With this callback set, Bullet's group and mask test is not used, which is why everything is
// added with the default filters. It is asked when a pair is formed; the dispatcher repeats the
// question later.
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(PhysicsWorld::State* s) : s_(s) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return s_->pairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                           static_cast<const btCollisionObject*>(p1->m_clientObject));
  }

 private:
  PhysicsWorld::State* s_;
};

// Bullet recomputes the bounds of every object each step. A collider's own object (static,
// a trigger, a controller) moves only through the sync, which updates its bounds then; left
// alone, the broadphase keeps it among the objects that do not move and never looks again.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* o = m_collisionObjects[i];
      // Whoever moves such an object must call updateSingleAabb itself, as syncCollider does, or
      // the broadphase goes on using the old bounds.
      if (o->getUserIndex() == static_cast<int>(EntryKind::Collider)) continue;
      if (m_forceUpdateAllAabbs || o->isActive()) updateSingleAabb(o);
    }
  }
};

// An object's pose times this gives the pose of Bullet's body, whose origin is the centre of mass;
// writeBack multiplies by the inverse to get the object's pose again.
btTransform comOffset(vec3 com) { return btTransform(btQuaternion::getIdentity(), toBt(com)); }

bool samePose(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() > kPoseTolerance * kPoseTolerance) return false;
  btQuaternion qa = a.getRotation(), qb = b.getRotation();
  // A quaternion and its negative are the same rotation, hence the inner fabs. The dot is the
  // cosine of half the angle between the two, so a slack of 1e-4 accepts a turn of up to about 1.6
  // degrees.
  return std::fabs(std::fabs(qa.dot(qb)) - 1) < kPoseTolerance;
}

// Calls `fn` on every enabled behaviour of the collider's object and of its body's object.
template <class F>
void deliver(World& world, ColliderEntry& self, const char* method, F&& fn) {
  GameObject* targets[2] = {&self.collider->gameObject(), nullptr};
  // The body's object is added only when it differs from the collider's, so a component is not
  // called twice for one event.
  if (self.owner && &self.owner->rb->gameObject() != targets[0]) targets[1] = &self.owner->rb->gameObject();
  for (GameObject* o : targets) {
    if (!o || o->isDestroyed() || !o->activeInHierarchy()) continue;
    auto comps = o->components();
    for (auto& c : comps) {
      // Tested right before each call, because an earlier handler may have destroyed or disabled
      // this component.
      if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
      world.guarded(*c, method, [&] { fn(*c); });
    }
  }
}
}  // namespace

// Gives nullptr when the component's world has no physics system; installPhysics later picks up
// the components that were enabled before it.
PhysicsWorld::State* physicsStateOf(const Component& c) {
  if (auto* pw = c.world().system<PhysicsWorld>()) return &pw->state();
  return nullptr;
}

// ---------------------------------------------------------------- the system

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<State>()) {
  // The Bullet world only points at the config, dispatcher, broadphase and solver, which State
  // owns, so they are made before it and must outlive it.
  State& s = *state_;
  s.dispatcher = std::make_unique<Dispatcher>(&s.config, &s);
  s.broadphase = std::make_unique<btDbvtBroadphase>();
  s.filter = std::make_unique<PairFilter>(&s);
  s.broadphase->getOverlappingPairCache()->setOverlapFilterCallback(s.filter.get());
  s.dynamics = std::make_unique<DynamicsWorld>(s.dispatcher.get(), s.broadphase.get(), &s.solver, &s.config);
  s.dynamics->setGravity(btVector3(0, -9.81f, 0));
}

PhysicsWorld::~PhysicsWorld() {
  State& s = *state_;
  // Vehicles refer to the bodies' Bullet objects, so they go first. Bodies and colliders then
  // leave the world while their objects still exist, and the world is freed before the dispatcher
  // and broadphase it points at.
  s.vehicles.clear();
  for (auto& [id, b] : s.bodies) s.removeFromWorld(*b);
  for (auto& [id, e] : s.colliders) s.removeFromWorld(*e);
  s.dynamics.reset();
}

PhysicsWorld& installPhysics(World& world) {
  if (auto* p = world.system<PhysicsWorld>()) return *p;
  PhysicsWorld* p = world.addSystem<PhysicsWorld>();
  PhysicsWorld::State& s = p->state();
  s.world = &world;
  // Components enabled before the system existed join now.
  for (auto& o : world.objects()) {
    if (o->isDestroyed() || !o->activeInHierarchy()) continue;
    for (auto& c : o->components()) {
      if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
      // The kinds may come in any order, since the links between them are looked up at the next
      // sync. The add calls ignore a component that is already registered.
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) s.addBody(*rb);
      else if (auto* col = dynamic_cast<Collider*>(c.get())) s.addCollider(*col);
      else if (auto* w = dynamic_cast<WheelCollider*>(c.get())) s.addWheel(*w);
    }
  }
  return *p;
}

vec3 PhysicsWorld::gravity() const { return toGlm(state_->dynamics->getGravity()); }

void PhysicsWorld::setGravity(vec3 g) {
  state_->dynamics->setGravity(toBt(g));
  // Bullet's own setGravity passes the new value on to awake bodies only; this loop reaches the
  // sleeping ones too, without waking them.
  for (auto& [id, b] : state_->bodies)
    if (b->body && b->gravity && !b->kinematic) b->body->setGravity(toBt(g));
}

void PhysicsWorld::sync() { state_->sync(); }

// Forgetting the pairs means the old scene gets no exit calls; a pair still touching at the next
// step would count as new and get an enter call.
void PhysicsWorld::sceneUnloading(World&) { state_->contacts.clear(); }

// Sync, wheels, one Bullet step, poses back to the objects, then the contact calls.
void PhysicsWorld::fixedStep(World& world, float dt) {
  State& s = *state_;
  s.world = &world;
  s.sync();
  s.applyWheels(dt);
  // Zero substeps makes Bullet advance by exactly dt in one go, instead of saving up time for its
  // own fixed step length.
  s.dynamics->stepSimulation(dt, 0);
  ++steps_;
  s.readWheels(dt);
  // Poses go back before the contact calls, so handlers see the objects where this step left them.
  s.writeBack();
  s.gatherContacts();
}

// ---------------------------------------------------------------- registration

BodyEntry* PhysicsWorld::State::bodyAbove(const GameObject& o) const {
  // The walk starts at the object itself. A rigid body without an entry is passed over and the
  // search goes on upwards, so a collider can belong to a body further up.
  for (const GameObject* at = &o; at; at = at->parent())
    for (auto& c : at->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && !rb->isDestroyed())
        if (BodyEntry* b = bodyEntry(rb)) return b;
  return nullptr;
}

void PhysicsWorld::State::addCollider(Collider& c) {
  if (colliderOf.count(&c)) return;
  auto e = std::make_unique<ColliderEntry>();
  e->collider = &c;
  // Ids are not reused, so an id kept in a contact or an event cannot come to mean another
  // collider. Their order is the registration order, which fixes the order of the contact calls.
  e->id = nextId++;
  e->isController = dynamic_cast<CharacterController*>(&c) != nullptr;
  colliderOf[&c] = e.get();
  colliderList.push_back(e.get());
  colliders[e->id] = std::move(e);
  dirty = true;
}

void PhysicsWorld::State::removeCollider(const Collider& c) {
  ColliderEntry* e = colliderEntry(&c);
  if (!e) return;
  dropContactsOf(e->id);
  // Read before detach clears it. The rebuild cannot wait for the next sync: the shape is freed
  // with the entry below, and a body with a single centred shape points straight at it.
  BodyEntry* body = e->body;
  detach(*e);
  removeFromWorld(*e);
  if (body) rebuildBody(*body);  // the compound must not keep the shape
  colliderOf.erase(&c);
  std::erase(colliderList, e);
  colliders.erase(e->id);
  dirty = true;
}

void PhysicsWorld::State::addBody(Rigidbody& rb) {
  if (bodyOf.count(&rb)) return;
  auto b = std::make_unique<BodyEntry>();
  b->rb = &rb;
  b->id = nextId++;
  bodyOf[&rb] = b.get();
  bodyList.push_back(b.get());
  bodies[b->id] = std::move(b);
  // Each collider entry remembers the epoch it was last synced in, so the bump makes it look up
  // its body again; one that stood alone may now belong to this body.
  ++epoch;
  dirty = true;
}

void PhysicsWorld::State::removeBody(const Rigidbody& rb) {
  BodyEntry* b = bodyEntry(&rb);
  if (!b) return;
  if (auto it = vehicles.find(b->id); it != vehicles.end()) {
    // The wheel entries outlive the body, so their pointer to it is cleared before it is freed.
    for (WheelEntry* w : it->second->wheels) w->body = nullptr;
    vehicles.erase(it);
  }
  // Colliders keep their shapes and only lose the link. The epoch bump below sends them through
  // syncCollider, which finds another body further up or gives them an object of their own.
  for (auto& [id, e] : colliders) {
    if (e->owner == b) e->owner = nullptr;
    if (e->body == b) {
      e->body = nullptr;
      e->childIndex = -1;
    }
  }
  removeFromWorld(*b);
  bodyOf.erase(&rb);
  std::erase(bodyList, b);
  bodies.erase(b->id);
  ++epoch;
  dirty = true;
}

void PhysicsWorld::State::addWheel(WheelCollider& w) {
  if (wheelOf.count(&w)) return;
  auto e = std::make_unique<WheelEntry>();
  e->wheel = &w;
  wheelOf[&w] = e.get();
  wheels[nextId++] = std::move(e);
  dirty = true;
}

void PhysicsWorld::State::removeWheel(const WheelCollider& w) {
  auto it = wheelOf.find(&w);
  if (it == wheelOf.end()) return;
  WheelEntry* e = it->second;
  if (e->body)
    if (auto v = vehicles.find(e->body->id); v != vehicles.end()) {
      std::erase(v->second->wheels, e);
      v->second->dirty = true;
    }
  wheelOf.erase(it);
  // A wheel entry does not hold its own number, so the map is searched by pointer.
  std::erase_if(wheels, [e](auto& kv) { return kv.second.get() == e; });
  dirty = true;
}

// ---------------------------------------------------------------- world membership

void PhysicsWorld::State::removeFromWorld(ColliderEntry& e) {
  // The object is kept for a later return to the world. A collider that is part of a body has
  // inWorld false, so nothing is removed for it here.
  if (e.inWorld && e.object) dynamics->removeCollisionObject(e.object.get());
  e.inWorld = false;
}

void PhysicsWorld::State::removeFromWorld(BodyEntry& b) {
  if (b.inWorld && b.body) dynamics->removeRigidBody(b.body.get());
  b.inWorld = false;
}

void PhysicsWorld::State::addToWorld(BodyEntry& b) {
  if (b.inWorld) return;
  dynamics->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // Adding a body hands it the world's gravity only if it is dynamic and not flagged against it;
  // the others would keep whatever pull they had before, so it is cleared.
  if (!b.gravity || b.kinematic) b.body->setGravity(btVector3(0, 0, 0));
  b.inWorld = true;
}

// Changes the bookkeeping only: until the dirty body is rebuilt, Bullet's compound still holds the
// shape and the later children keep their old indices. The owner link stays as it was.
void PhysicsWorld::State::detach(ColliderEntry& e) {
  if (!e.body) return;
  std::erase(e.body->children, &e);
  e.body->dirty = true;
  e.body = nullptr;
  e.childIndex = -1;
}

void PhysicsWorld::State::dropContactsOf(unsigned long long id) {
  // Erasing keeps the rest sorted by key, which the comparison in gatherContacts relies on. The
  // dropped pairs get no exit call.
  std::erase_if(contacts, [id](const Contact& c) { return c.key.a == id || c.key.b == id; });
}

// ---------------------------------------------------------------- sync

void PhysicsWorld::State::sync() {
  const bool unmoved = !dirty && syncedPoses == Transform::poseChanges();
  riders = 0;
  // Every collider is looked at every step: fetch its entry and its fields ahead of the walk.
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0, n = colliderList.size(); i < n; ++i) {
    // Two stages: the entry is fetched 16 places ahead, so that 8 places ahead its collider
    // pointer can be read without a stall to fetch the fields behind it.
    if (i + 2 * kAhead < n) __builtin_prefetch(colliderList[i + 2 * kAhead]);
    if (i + kAhead < n) {
      const char* fields = reinterpret_cast<const char*>(colliderList[i + kAhead]->collider);
      __builtin_prefetch(fields + 48);
      __builtin_prefetch(fields + 88);
    }
    ColliderEntry* e = colliderList[i];
    // syncCollider's own first test, here so the common case costs no call.
    if (!(unmoved && e->epoch == epoch && e->shape &&
          sameShapeFields(*e->collider, e->key, e->isController, e->body != nullptr)))
      syncCollider(*e, unmoved);
    if (e->owner && !e->body) ++riders;
  }
  // Bodies come after the colliders, which fill the children lists and mark bodies dirty, and
  // before the vehicles, which a body's rebuild marks dirty in turn.
  for (BodyEntry* b : bodyList) syncBody(*b, unmoved);
  if (!unmoved) {
    nestedBodies = false;
    for (BodyEntry* b : bodyList)
      if (const GameObject* parent = b->rb->gameObject().parent(); parent && bodyAbove(*parent)) nestedBodies = true;
  }
  syncVehicles(unmoved);
  linkedHierarchy = GameObject::hierarchyChanges();
  linkedEpoch = epoch;
  dirty = false;
  syncedPoses = Transform::poseChanges();
}

void PhysicsWorld::State::syncCollider(ColliderEntry& e, bool unmoved) {
  Collider& c = *e.collider;
  const Transform& t = c.transform();
  unsigned long long v = unmoved ? e.version : t.version();
  // The common case, every step for every collider: nothing about it changed.
  if (v == e.version && e.epoch == epoch && e.shape && sameShapeFields(c, e.key, e.isController, e.body != nullptr))
    return;
  BodyEntry* owner = e.owner;
  // The search up the parents is costly, so it runs only after bodies came or went, or when the
  // object moved and the hierarchy may have changed. A switched trigger flag alone keeps the
  // owner.
  if (e.epoch != epoch || (v != e.version && linksMayHaveChanged())) owner = bodyAbove(c.gameObject());
  // Triggers and controllers get their own Bullet object even on a body, but still record the
  // owner, so the body's object receives their calls.
  bool childOfBody = owner && !c.isTrigger && !e.isController;
  ShapeKey key = shapeKeyOf(c, childOfBody);
  if (v == e.version && e.epoch == epoch && key == e.key) return;

  BodyEntry* wantBody = childOfBody ? owner : nullptr;
  bool shapeChanged = !(key == e.key) || !e.shape;
  if (shapeChanged) {
    // Bullet's body points at the shape about to be replaced, so it leaves the world first; being
    // dirty, it is rebuilt and added again by syncBody.
    if (e.body) {
      e.body->dirty = true;
      removeFromWorld(*e.body);  // the old shape goes now
    }
    removeFromWorld(e);
    ShapeKey unscaled = key;
    // The key's b holds the scale. With the old scale put back, equal keys mean that only the
    // scale changed: going from (1,1,1) to (2,1,1), a triangle mesh keeps its tree. A scale that
    // rescaledMesh refuses falls through to a full build.
    unscaled.b = e.key.b;
    std::unique_ptr<btCollisionShape> rescaled;
    if (e.meshTree && e.shape && unscaled == e.key) rescaled = rescaledMesh(*e.meshTree, key.b);
    e.key = key;
    if (rescaled) e.shape = std::move(rescaled);
    else e.shape = buildShape(key, key.b, e.triangles, e.meshTree);
    // An object left from when the collider stood alone is repointed too, even while unused,
    // because the old shape is gone.
    if (e.object) e.object->setCollisionShape(e.shape.get());
  }
  if (wantBody != e.body) {
    detach(e);
    if (wantBody) {
      wantBody->children.push_back(&e);
      wantBody->dirty = true;
      e.body = wantBody;
    }
  }
  e.owner = owner;
  btTransform shapePose = poseOf(t) * btTransform(btQuaternion::getIdentity(), toBt(scaledCenter(c, t.lossyScale())));
  if (e.body) {
    removeFromWorld(e);
    BodyEntry& b = *e.body;
    btTransform bodyPose = poseOf(b.rb->transform()) * comOffset(b.rb->centerOfMass);
    // Relative to the centre of mass, not the object's origin: with a centre of mass at
    // (0,-0.5,0), a shape at the origin gets (0,0.5,0).
    btTransform rel = bodyPose.inverse() * shapePose;
    // Both poses are recomputed whenever the body moves, so the tolerance keeps rounding noise
    // from updating the compound each time.
    if (!samePose(rel, e.childPose)) {
      e.childPose = rel;
      if (!b.dirty && b.compound && e.childIndex >= 0) b.compound->updateChildTransform(e.childIndex, rel, true);
      else if (!b.compound) b.dirty = true;  // a lone shape now off the centre needs a compound
    }
  } else {
    if (!e.object) {
      e.object = std::make_unique<btCollisionObject>();
      e.object->setCollisionShape(e.shape.get());
      e.object->setUserIndex(static_cast<int>(EntryKind::Collider));
      e.object->setUserPointer(&e);
    }
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Contacts are still found, so enter and exit calls work, but the solver pushes nothing apart.
    // The flags are set anew here because isTrigger can change at run time.
    if (key.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e.object->setCollisionFlags(flags);
    e.object->setWorldTransform(shapePose);
    if (!e.inWorld) {
      e.object->forceActivationState(DISABLE_DEACTIVATION);
      dynamics->addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
      dynamics->updateSingleAabb(e.object.get());  // with the contact margin, as a step's update gives it
      e.inWorld = true;
    } else {
      dynamics->updateSingleAabb(e.object.get());
    }
  }
  e.version = v;
  e.epoch = epoch;
}

void PhysicsWorld::State::syncBody(BodyEntry& b, bool unmoved) {
  Rigidbody& rb = *b.rb;
  // These values feed the mass, the child poses or the activation state, so a change takes a full
  // rebuild; drag and gravity are patched in place below.
  if (rb.mass != b.mass || rb.isKinematic() != b.kinematic || rb.centerOfMass != b.com || rb.canSleep != b.canSleep)
    b.dirty = true;
  if (b.dirty) {
    rebuildBody(b);
    return;
  }
  if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    // Bullet multiplies velocity by (1 - damping) to the power dt, so this form gives a decay of
    // exp(-drag * dt). A drag of 1 becomes a damping of 0.632, and a 0.02 s step keeps 98% of the
    // speed. Negative drag counts as zero.
    b.body->setDamping(1 - std::exp(-std::max(0.f, b.drag)), 1 - std::exp(-std::max(0.f, b.angularDrag)));
  }
  if (rb.useGravity != b.gravity) {
    b.gravity = rb.useGravity;
    b.body->setGravity(b.gravity && !b.kinematic ? dynamics->getGravity() : btVector3(0, 0, 0));
    // A sleeping body would otherwise stay where it is when its gravity is switched on.
    b.body->activate(true);
  }
  unsigned long long v = unmoved ? b.version : rb.transform().version();
  if (v != b.version) {
    // Moved by the game (kinematic follow, teleport, or carried by a parent).
    btTransform pose = poseOf(rb.transform()) * comOffset(b.com);
    b.body->setWorldTransform(pose);
    // A kinematic body keeps its previous interpolation pose: Bullet works out its velocity from
    // the difference, which lets it push what it meets. For a dynamic body the jump must not look
    // like motion, and it has to wake.
    if (!b.kinematic) {
      b.body->setInterpolationWorldTransform(pose);
      b.body->activate(true);
    }
    if (b.inWorld) dynamics->updateSingleAabb(b.body.get());
    b.version = v;
  }
}

void PhysicsWorld::State::rebuildBody(BodyEntry& b) {
  Rigidbody& rb = *b.rb;
  bool had = b.body != nullptr;
  btVector3 lin(0, 0, 0), ang(0, 0, 0);
  // Saved so that a new mass or shape does not stop a moving body; they are put back further down
  // unless it is kinematic.
  if (had) {
    lin = b.body->getLinearVelocity();
    ang = b.body->getAngularVelocity();
    removeFromWorld(b);
  }
  bool becameKinematic = had && rb.isKinematic() && !b.kinematic;
  b.mass = rb.mass;
  b.kinematic = rb.isKinematic();
  b.com = rb.centerOfMass;
  b.drag = rb.drag;
  b.angularDrag = rb.angularDrag;
  b.gravity = rb.useGravity;
  b.canSleep = rb.canSleep;

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
  for (std::size_t i = 0; i < b.children.size(); ++i) {
    ColliderEntry* c = b.children[i];
    // Poses relative to the (possibly new) centre of mass.
    const Transform& t = c->collider->transform();
    btTransform shapePose =
        poseOf(t) * btTransform(btQuaternion::getIdentity(), toBt(scaledCenter(*c->collider, t.lossyScale())));
    c->childPose = (poseOf(rb.transform()) * comOffset(b.com)).inverse() * shapePose;
    compound->addChildShape(c->childPose, c->shape.get());
    c->childIndex = static_cast<int>(i);
  }
  // Bullet needs a shape even for a body without colliders; this one touches nothing.
  if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
  // One shape at the body's centre needs no compound around it (the compound's bounds and
  // child lookups cost every step); its inertia stays the compound's, so motion is the same.
  bool alone = b.children.size() == 1 && samePose(b.children[0]->childPose, btTransform::getIdentity());
  btCollisionShape* shape = b.children.empty() ? static_cast<btCollisionShape*>(b.empty.get())
                            : alone            ? b.children[0]->shape.get()
                                               : compound.get();
  // Zero mass means immovable to Bullet, so a dynamic body with a mass of zero or less is raised
  // to a tiny one.
  float mass = b.kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (mass > 0) {
    // A given tensor wins. Without colliders there are no bounds to work from, so a tenth of the
    // mass stands in on each axis: a mass of 20 gives 2.
    if (rb.inertiaTensor != vec3(0)) inertia = toBt(rb.inertiaTensor);
    else if (b.children.empty()) inertia = btVector3(1, 1, 1) * mass * 0.1f;
    else compound->calculateLocalInertia(mass, inertia);
  }
  if (!had) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(static_cast<int>(EntryKind::Body));
    b.body->setUserPointer(&b);
  } else {
    b.body->setCollisionShape(shape);
    b.body->setMassProps(mass, inertia);
    b.body->updateInertiaTensor();
  }
  if (alone) {
    // The pose may have been off by up to the tolerance; storing the identity makes syncCollider
    // measure later drift from where Bullet really has the shape.
    b.children[0]->childPose = btTransform::getIdentity();
    compound.reset();
  }
  // This frees the old compound, which is why the body had to be given its new shape above.
  b.compound = std::move(compound);
  int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b.body->setCollisionFlags(flags);
  // The forced call is needed both ways, since Bullet's plain setActivationState does not leave
  // DISABLE_DEACTIVATION once it is set.
  if (b.kinematic || b.vehicle || !b.canSleep) b.body->forceActivationState(DISABLE_DEACTIVATION);
  else b.body->forceActivationState(ACTIVE_TAG);
  b.body->setDamping(1 - std::exp(-std::max(0.f, b.drag)), 1 - std::exp(-std::max(0.f, b.angularDrag)));
  // The flag must be in place before addToWorld, where Bullet decides whether to hand out the
  // world's gravity.
  int bflags = b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
  if (!b.gravity) bflags |= BT_DISABLE_WORLD_GRAVITY;
  b.body->setFlags(bflags);
  btTransform pose = poseOf(rb.transform()) * comOffset(b.com);
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.version = rb.transform().version();
  addToWorld(b);
  if (b.kinematic || becameKinematic) {
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    b.body->setLinearVelocity(lin);
    b.body->setAngularVelocity(ang);
    // A velocity waiting in the component replaces the one the body had, and is used once. While
    // the body is kinematic it stays waiting.
    if (auto* pending = rb.impl()) {
      if (pending->hasVelocity) b.body->setLinearVelocity(toBt(pending->velocity));
      if (pending->hasAngular) b.body->setAngularVelocity(toBt(pending->angular));
      pending->hasVelocity = pending->hasAngular = false;
    }
  }
  b.body->setGravity(b.gravity && !b.kinematic ? dynamics->getGravity() : btVector3(0, 0, 0));
  b.dirty = false;
  if (auto it = vehicles.find(b.id); it != vehicles.end()) it->second->dirty = true;
}

void PhysicsWorld::State::writeBack() {
  // Read before the loop, whose own writes change the count.
  const bool wasInSync = syncedPoses == Transform::poseChanges();
  for (BodyEntry* b : bodyList) {
    // Kinematic bodies follow their transform, and sleeping ones have not moved.
    if (!b->inWorld || b->kinematic || !b->body->isActive()) continue;
    const btTransform& world = b->body->getWorldTransform();
    btTransform t = b->com == vec3(0) ? world : world * comOffset(b->com).inverse();
    Transform& tr = b->rb->transform();
    // The body's shapes ride along with it: those in sync stay in sync.
    for (ColliderEntry* c : b->children) c->inStep = c->version == c->collider->transform().version();
    tr.setPosition(toGlm(t.getOrigin()));
    tr.setRotation(toGlm(t.getRotation()));
    // Recorded after the writes, so the next syncBody does not take them for a move by the game
    // and teleport and wake the body.
    b->version = tr.version();
    // A shape that was already out of step keeps its old version, so the next sync still places
    // it.
    for (ColliderEntry* c : b->children)
      if (c->inStep) c->version = c->collider->transform().version();
  }
  // Only the bodies' own shapes moved, and they are in Bullet already: a query needs no sync.
  if (wasInSync && riders == 0 && !nestedBodies) syncedPoses = Transform::poseChanges();
}

// ---------------------------------------------------------------- contacts

ColliderEntry* PhysicsWorld::State::colliderAt(const btCollisionObject* o, int child) const {
  if (!o) return nullptr;
  if (o->getUserIndex() == static_cast<int>(EntryKind::Collider)) return static_cast<ColliderEntry*>(o->getUserPointer());
  if (o->getUserIndex() == static_cast<int>(EntryKind::Body)) {
    auto* b = static_cast<BodyEntry*>(o->getUserPointer());
    // The index means something only for a compound; a body with a single child falls back to that
    // child whatever the index. With several children, an index out of range gives nullptr.
    if (child >= 0 && child < static_cast<int>(b->children.size())) return b->children[child];
    if (b->children.size() == 1) return b->children[0];
  }
  return nullptr;
}

bool PhysicsWorld::State::pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
  struct Side {
    const BodyEntry* owner = nullptr;
    bool trigger = false, controller = false, dynamic = false, known = false;
  };
  auto side = [](const btCollisionObject* o) {
    Side s;
    if (!o) return s;
    if (o->getUserIndex() == static_cast<int>(EntryKind::Collider)) {
      auto* e = static_cast<const ColliderEntry*>(o->getUserPointer());
      s.owner = e->owner;
      s.trigger = e->key.trigger;
      s.controller = e->isController;
      s.known = true;
    } else if (o->getUserIndex() == static_cast<int>(EntryKind::Body)) {
      auto* be = static_cast<const BodyEntry*>(o->getUserPointer());
      s.owner = be;
      s.dynamic = !be->kinematic;
      s.known = true;
    }
    return s;
  };
  Side sa = side(a), sb = side(b);
  if (!sa.known || !sb.known) return false;
  // Shapes, triggers and controllers of one body do not touch each other. Two colliders without a
  // body pass this test, as the owner must be set.
  if (sa.owner && sa.owner == sb.owner) return false;
  // A trigger needs a body or a controller on at least one side, so a fixed trigger ignores static
  // colliders and other fixed triggers.
  if (sa.trigger || sb.trigger) return sa.owner || sb.owner || sa.controller || sb.controller;
  // Solid pairs need a dynamic body, so kinematic against static, or a controller against a wall,
  // makes no contact here.
  return sa.dynamic || sb.dynamic;
}

void PhysicsWorld::State::gatherContacts() {
  std::vector<Contact>& now = touching;
  now.clear();
  int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    // Only a compound's points can stand for different colliders; other manifolds are one
    // pair, and their first touching point is all that is kept.
    const bool onePair = !m->getBody0()->getCollisionShape()->isCompound() && !m->getBody1()->getCollisionShape()->isCompound();
    // One pair: its colliders do not depend on the point.
    ColliderEntry* pairA = onePair ? colliderAt(m->getBody0(), 0) : nullptr;
    ColliderEntry* pairB = onePair ? colliderAt(m->getBody1(), 0) : nullptr;
    if (onePair && (!pairA || !pairB || pairA == pairB)) continue;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderEntry* ca = onePair ? pairA : colliderAt(m->getBody0(), pt.m_index0);
      ColliderEntry* cb = onePair ? pairB : colliderAt(m->getBody1(), pt.m_index1);
      if (!ca || !cb || ca == cb) continue;
      bool trigger = ca->key.trigger || cb->key.trigger;
      // Bullet also keeps points that are still slightly apart, with a positive distance. A gap of
      // 0.005 counts as touching for solid colliders but not for a trigger.
      if (pt.getDistance() > (trigger ? kTriggerDepth : kTouchDistance)) continue;
      // The smaller id goes first so that a pair has one key whichever way Bullet lists it: ids 7
      // and 3 give {3, 7}, and the normal and velocity change sign.
      bool swap = ca->id > cb->id;
      PairKey key{swap ? cb->id : ca->id, swap ? ca->id : cb->id};
      if (!now.empty() && now.back().key == key) {  // a manifold's points are one pair
        if (onePair) break;
        continue;
      }
      // Filled in place: a record built aside and copied in stalls on every field.
      Contact& c = now.emplace_back();
      c.key = key;
      ContactInfo& info = c.info;
      info.trigger = trigger;
      info.point = toGlm(pt.getPositionWorldOnB());
      vec3 normal = toGlm(pt.m_normalWorldOnB);  // from body1 towards body0
      info.normal = swap ? -normal : normal;     // from b towards a
      btVector3 va(0, 0, 0), vb(0, 0, 0);
      // The argument is an offset from the centre of mass, so spin is included. A collider's own
      // object is no rigid body and counts as still. These are the velocities after the solver has
      // run.
      if (auto* ra = btRigidBody::upcast(m->getBody0())) va = ra->getVelocityInLocalPoint(pt.getPositionWorldOnA() - ra->getCenterOfMassPosition());
      if (auto* rb = btRigidBody::upcast(m->getBody1())) vb = rb->getVelocityInLocalPoint(pt.getPositionWorldOnB() - rb->getCenterOfMassPosition());
      vec3 rel = toGlm(va - vb);
      info.relativeVelocity = swap ? -rel : rel;
      if (onePair) break;
    }
  }
  // By key, the first point found of each pair standing for it (sorted as indices: the
  // records are large to move).
  std::vector<std::uint32_t>& order = touchingOrder;
  order.resize(now.size());
  for (std::size_t i = 0; i < now.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
  std::sort(order.begin(), order.end(), [&now](std::uint32_t x, std::uint32_t y) {
    // std::sort may reorder equal keys, so the index breaks the tie and the first point found
    // stays first.
    return now[x].key < now[y].key || (now[x].key == now[y].key && x < y);
  });
  std::vector<Contact>& sorted = sortedTouching;
  sorted.clear();
  for (std::uint32_t i : order)
    if (sorted.empty() || !(sorted.back().key == now[i].key)) sorted.push_back(now[i]);
  now.swap(sorted);
  struct Event {
    PairKey key;
    ContactInfo info;
    bool enter;
  };
  // Both lists are sorted: ended pairs first, then new ones, each in key order.
  std::vector<Event> events;
  // Walks both lists once. With old pairs {1,2} and {1,5} and new pairs {1,5} and {2,3}, the first
  // call reports the end of {1,2} and the second the start of {2,3}.
  auto notIn = [&](const std::vector<Contact>& from, const std::vector<Contact>& in, bool enter) {
    auto it = in.begin();
    for (const Contact& c : from) {
      while (it != in.end() && it->key < c.key) ++it;
      if (it == in.end() || !(it->key == c.key)) events.push_back({c.key, c.info, enter});
    }
  };
  notIn(contacts, now, false);
  notIn(now, contacts, true);
  // Swapped before any handler runs, so a collider removed by a handler is dropped from the
  // current list.
  contacts.swap(now);
  if (!world) return;

  auto find = [this](unsigned long long id) -> ColliderEntry* {
    auto it = colliders.find(id);
    return it == colliders.end() ? nullptr : it->second.get();
  };
  for (const Event& ev : events) {
    for (int side = 0; side < 2; ++side) {
      // Either collider may have gone in an earlier handler: its contacts ended silently.
      ColliderEntry* self = find(side == 0 ? ev.key.a : ev.key.b);
      ColliderEntry* other = find(side == 0 ? ev.key.b : ev.key.a);
      if (!self || !other) break;
      if (ev.info.trigger) {
        Collider* oc = other->collider;
        if (ev.enter) deliver(*world, *self, "onTriggerEnter", [oc](Component& c) { c.onTriggerEnter(*oc); });
        else deliver(*world, *self, "onTriggerExit", [oc](Component& c) { c.onTriggerExit(*oc); });
      } else {
        Collision col;
        col.collider = other->collider;
        col.gameObject = &other->collider->gameObject();
        col.rigidbody = other->owner ? other->owner->rb : nullptr;
        col.point = ev.info.point;
        // The stored normal points from b to a, so with the sign turned for b each side gets one
        // pointing towards itself.
        col.normal = side == 0 ? ev.info.normal : -ev.info.normal;
        col.relativeVelocity = side == 0 ? ev.info.relativeVelocity : -ev.info.relativeVelocity;
        if (ev.enter) deliver(*world, *self, "onCollisionEnter", [&col](Component& c) { c.onCollisionEnter(col); });
        else deliver(*world, *self, "onCollisionExit", [&col](Component& c) { c.onCollisionExit(col); });
      }
    }
  }
}

namespace Physics {
vec3 gravity() {
  if (World::hasCurrent())
    if (auto* pw = World::current().system<PhysicsWorld>()) return pw->gravity();
  // The same value the constructor sets, for callers without a current world or a physics system.
  return {0, -9.81f, 0};
}
}  // namespace Physics

}  // namespace mw
