/*
 * Builds one benchmark scene twice, through the mw layer and directly on Bullet, and times
 * stepping and ray casts in each. Both builders take the cubes, car, wheels and field from the
 * same helpers and constants, and both sides cast the same ray list, so their figures can be
 * compared. The combined runs warm up, clear their ray timers and then time the remaining steps;
 * the ray-only runs step a field without bodies once and cast the whole list repeatedly. A size,
 * mass or filter changed on one side has to be matched on the other.
 */
#include "bench/table/physics_load.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/table/measure.h"
#include "engine/core/class_registry.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace bench {
namespace {
using namespace mw;

constexpr float kStep = 0.02f;
constexpr float kRayLength = 8;
constexpr int kRays = 1000;
constexpr float kChassisMass = 1000;
constexpr float kWheelRadius = 0.4f;
constexpr float kMotorTorque = 300;
constexpr float kSteer = 15;
const vec3 kChassisSize{2, 0.6f, 4};
const vec3 kCarStart{-30, 1.2f, 0};
const vec3 kWheelAt[4] = {{-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, -1.4f}, {0.9f, -0.3f, -1.4f}};

// The hundreds of i pick the layer, the rest a cell of a 10 by 10 grid centred on the origin. Cube
// 137 has layer 1 and k = 37, so x = 7 * 1.5 - 6.75 = 3.75, y = 4 and z = 3 * 1.5 - 6.75 = -2.25.
vec3 cubeAt(int i) {
  int layer = i / 100, k = i % 100;
  return {static_cast<float>(k % 10) * 1.5f - 6.75f, layer == 0 ? 2.0f : 4.0f, static_cast<float>(k / 10) * 1.5f - 6.75f};
}

/// Boxes of 1 m on a 2 m grid, `columns` wide, from x = 15 and z = -95, resting on the ground.
vec3 fieldBoxAt(int i, int columns) {
  // Box 45 of a 40-wide field is column 5, row 1: x = 25, z = -93.
  return {15 + 2.0f * static_cast<float>(i % columns), 0.5f, -95 + 2.0f * static_cast<float>(i / columns)};
}
// The builders and fixedRays must agree on this width, or the rays would start away from the
// boxes. 1,000 colliders make 25 rows of 40, 5,000 make 50 rows of 100.
int fieldColumns(int colliders) { return colliders <= 1000 ? 40 : 100; }

struct Ray {
  vec3 from, dir;
};
std::vector<Ray> fixedRays(int colliders) {
  // The fixed seed makes every call with the same collider count return the same rays, so both
  // sides do the same casts.
  std::mt19937 rng(20261223);
  int columns = fieldColumns(colliders);
  // Rounded up so that a partly filled last row counts: 1,001 colliders in 100 columns give (1001
  // + 99) / 100 = 11 rows.
  int rows = (colliders + columns - 1) / columns;
  std::uniform_real_distribution<float> x(15, 15 + 2.0f * static_cast<float>(columns - 1));
  std::uniform_real_distribution<float> z(-95, -95 + 2.0f * static_cast<float>(rows - 1));
  std::uniform_real_distribution<float> angle(0, 6.2831853f);
  std::vector<Ray> rays;
  for (int i = 0; i < kRays; ++i) {
    float a = angle(rng);
    // Braced initialisers run left to right, so the draws keep a fixed order: angle, x, z. The ray
    // starts at half the height of the boxes and stays level, and its direction has length 1, so
    // kRayLength is a true distance.
    rays.push_back({{x(rng), 0.5f, z(rng)}, {std::cos(a), 0, std::sin(a)}});
  }
  return rays;
}

// ---------------------------------------------------------------- through our layer

class RayFan : public Behaviour {
  MW_CLASS(RayFan)
 public:
  static void describe(ClassBuilder<RayFan>&) {}
  std::vector<Ray> rays;
  // Time of the casts alone. layerPhysics clears it together with cast after the warm-up; hits
  // runs on, as it only has to be kept alive.
  double seconds = 0;
  long long cast = 0, hits = 0;
  void fixedUpdate() override {
    double start = threadSeconds();
    for (const Ray& r : rays) {
      RaycastHit hit;
      hits += Physics::raycast(r.from, r.dir, hit, kRayLength);
    }
    seconds += threadSeconds() - start;
    cast += static_cast<long long>(rays.size());
  }
};

// Without a Rigidbody the box stays static; callers that want a moving one add it to the returned
// object.
GameObject* box(World& w, const char* name, vec3 at, vec3 size) {
  GameObject* o = w.createObject(name);
  o->transform().setLocalPosition(at);
  o->addComponent<BoxCollider>()->size = size;
  return o;
}

void addField(World& w, int colliders) {
  for (int i = 0; i < colliders; ++i) box(w, "Post", fieldBoxAt(i, fieldColumns(colliders)), vec3(1));
}

// fan is an output: the ray component inside the returned world, or null when load.rays is off. It
// must not be used once that world is gone.
std::unique_ptr<World> layerWorld(const PhysicsLoad& load, RayFan*& fan) {
  auto w = std::make_unique<World>();
  installPhysics(*w);
  box(*w, "Ground", {0, -0.5f, 0}, {200, 1, 200});
  for (int i = 0; i < 200; ++i) {
    auto* rb = box(*w, "Cube", cubeAt(i), vec3(1))->addComponent<Rigidbody>();
    rb->mass = 10;
    // A sleeping cube would cost almost nothing to step; the plain side keeps its bodies awake
    // with DISABLE_DEACTIVATION.
    rb->canSleep = false;
  }
  GameObject* car = box(*w, "Car", kCarStart, kChassisSize);
  car->addComponent<Rigidbody>()->mass = kChassisMass;
  for (vec3 p : kWheelAt) {
    GameObject* wheel = w->createObject("Wheel", car);
    wheel->transform().setLocalPosition(p);
    auto* wc = wheel->addComponent<WheelCollider>();
    wc->radius = kWheelRadius;
    wc->motorTorque = kMotorTorque;
    // Only the front pair, at z = 1.4, steers. The angle is in degrees here, while stepPlain
    // converts it to radians for Bullet.
    wc->steerAngle = p.z > 0 ? kSteer : 0.0f;
  }
  addField(*w, load.colliders);
  fan = nullptr;
  if (load.rays) {
    fan = w->createObject("Rays")->addComponent<RayFan>();
    fan->rays = fixedRays(load.colliders);
  }
  return w;
}

// ---------------------------------------------------------------- plain Bullet

btVector3 bt(vec3 v) { return {v.x, v.y, v.z}; }

// Declaration order matters, since members are destroyed in reverse: the world is built after the
// four parts it points to and goes before them, and the shapes outlive the objects that use them.
struct PlainWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::unique_ptr<btVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  btRaycastVehicle::btVehicleTuning tuning;

  PlainWorld() { world.setGravity(btVector3(0, -9.81f, 0)); }
  ~PlainWorld() {
    vehicle.reset();
    // Bullet's world holds bare pointers, so each object is taken out while it still exists.
    // Bodies go through removeRigidBody, which also clears them from the dynamics world's own
    // list.
    for (auto& o : objects) {
      if (auto* rb = btRigidBody::upcast(o.get())) world.removeRigidBody(rb);
      else world.removeCollisionObject(o.get());
    }
  }
  btBoxShape* boxShape(vec3 size) {
    // Bullet wants half extents: the 200 by 1 by 200 ground becomes 100, 0.5, 100. Collision
    // objects only point at their shape, so the vector keeps it alive.
    shapes.push_back(std::make_unique<btBoxShape>(bt(size * 0.5f)));
    return static_cast<btBoxShape*>(shapes.back().get());
  }
  void addStatic(vec3 at, vec3 size) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(boxShape(size));
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(at)));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    // Static things never meet each other, as a careful Bullet user would set it up.
    world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    objects.push_back(std::move(o));
  }
  btRigidBody* addBody(vec3 at, vec3 size, float mass) {
    btBoxShape* shape = boxShape(size);
    btVector3 inertia;
    shape->calculateLocalInertia(mass, inertia);
    auto rb = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
    // With no motion state or start transform given, the body begins at the origin, so its pose is
    // set before it enters the world.
    rb->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(at)));
    rb->setInterpolationWorldTransform(rb->getWorldTransform());  // else the first bounds reach back to the origin
    // Bullet multiplies the spin by (1 - damping)^dt, which makes this a decay of exp(-0.05 * dt),
    // about 4.9 % in a second. Linear damping is zero.
    rb->setDamping(0, 1 - std::exp(-0.05f));
    rb->forceActivationState(DISABLE_DEACTIVATION);
    btRigidBody* raw = rb.get();
    world.addRigidBody(raw);
    objects.push_back(std::move(rb));
    return raw;
  }
};

// The wheels' hard points sit on the chassis's bottom face: their rays must not see it.
class WheelRays : public btVehicleRaycaster {
 public:
  WheelRays(btDynamicsWorld& w, const btCollisionObject* chassis) : world_(w), chassis_(chassis) {}
  // Null tells the vehicle that this wheel found no ground, and result is left as it was. On a hit
  // it gets the point, the unit normal and the fraction of the way from `from` to `to`.
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Closest : btCollisionWorld::ClosestRayResultCallback {
      Closest(const btVector3& f, const btVector3& t, const btCollisionObject* skip) : ClosestRayResultCallback(f, t), skip(skip) {}
      bool needsCollision(btBroadphaseProxy* p) const override {
        return p->m_clientObject != skip && ClosestRayResultCallback::needsCollision(p);
      }
      const btCollisionObject* skip;
    } cb(from, to, chassis_);
    world_.rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }

 private:
  btDynamicsWorld& world_;
  const btCollisionObject* chassis_;
};

// With `bodies` false there is only ground and field, and the vehicle stays null, so stepPlain
// must not be called on the result.
std::unique_ptr<PlainWorld> plainWorld(int fieldBoxes, bool bodies) {
  auto p = std::make_unique<PlainWorld>();
  // Static things first, then bodies: the order our layer hands them to Bullet, so both
  // simulate the same (the heap of cubes is chaotic: the order of contacts decides how it falls).
  p->addStatic({0, -0.5f, 0}, {200, 1, 200});
  int columns = fieldColumns(fieldBoxes);
  for (int i = 0; i < fieldBoxes; ++i) p->addStatic(fieldBoxAt(i, columns), vec3(1));
  if (bodies) {
    for (int i = 0; i < 200; ++i) p->addBody(cubeAt(i), vec3(1), 10);
    btRigidBody* chassis = p->addBody(kCarStart, kChassisSize, kChassisMass);
    p->raycaster = std::make_unique<WheelRays>(p->world, chassis);
    p->vehicle = std::make_unique<btRaycastVehicle>(p->tuning, chassis, p->raycaster.get());
    // Axis indices for right, up and forward: x, y, z. That makes the wheels with positive z the
    // front ones.
    p->vehicle->setCoordinateSystem(0, 1, 2);
    for (vec3 at : kWheelAt) {
      // Hard point in chassis space, ray direction down, axle along -x, then 0.3 m of suspension
      // rest length. The last argument marks the front pair, which stepPlain reads back.
      btWheelInfo& info = p->vehicle->addWheel(bt(at), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, kWheelRadius,
                                               p->tuning, at.z > 0);
      // Bullet multiplies the suspension force by the chassis mass, so the rates are divided by it
      // first: 35000 / 1000 = 35 and 4500 / 1000 = 4.5.
      info.m_suspensionStiffness = 35000 / kChassisMass;
      info.m_wheelsDampingCompression = info.m_wheelsDampingRelaxation = 4500 / kChassisMass;
      info.m_frictionSlip = 2;
      info.m_rollInfluence = 0.1f;
      info.m_maxSuspensionForce = kChassisMass * 9.81f * 20;
      info.m_maxSuspensionTravelCm = 30;
    }
    p->vehicle->resetSuspension();
  }
  return p;
}

long long castPlain(PlainWorld& p, const std::vector<Ray>& rays) {
  long long hits = 0;
  for (const Ray& r : rays) {
    btVector3 from = bt(r.from), to = bt(r.from + r.dir * kRayLength);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    p.world.rayTest(from, to, cb);
    hits += cb.hasHit();
  }
  return hits;
}

// Controls are set first, because updateVehicle casts the wheel rays and applies the forces that
// the world step then integrates. The wheel transforms are refreshed last, from the chassis's new
// pose.
void stepPlain(PlainWorld& p) {
  for (int i = 0; i < p.vehicle->getNumWheels(); ++i) {
    // Torque over radius is the force at the tread: 300 / 0.4 = 750 N on each wheel.
    p.vehicle->applyEngineForce(kMotorTorque / kWheelRadius, i);
    p.vehicle->setSteeringValue(p.vehicle->getWheelInfo(i).m_bIsFrontWheel ? kSteer * kDeg2Rad : 0, i);
  }
  p.vehicle->updateVehicle(kStep);
  // Zero substeps make Bullet advance once by exactly kStep instead of cutting the time into fixed
  // steps of its own.
  p.world.stepSimulation(kStep, 0);
  for (int i = 0; i < p.vehicle->getNumWheels(); ++i) p.vehicle->updateWheelTransform(i, false);
}
}  // namespace

PhysicsFigures layerPhysics(const PhysicsLoad& load) {
  RayFan* fan = nullptr;
  auto w = layerWorld(load, fan);
  for (int i = 0; i < load.warmupSteps; ++i) w->step(kStep);
  if (fan) fan->seconds = 0, fan->cast = 0;
  double start = threadSeconds();
  for (int i = 0; i < load.steps; ++i) w->step(kStep);
  PhysicsFigures f;
  // 1.2 s over 600 steps gives 1.2 * 1000 / 600 = 2 ms. load.steps is a divisor and must be above
  // zero.
  f.stepMs = (threadSeconds() - start) * 1000 / load.steps;
  if (fan && fan->seconds > 0) f.raysPerSec = static_cast<double>(fan->cast) / fan->seconds;
  if (fan) keep(fan->hits);
  return f;
}

PhysicsFigures plainBulletPhysics(const PhysicsLoad& load) {
  auto p = plainWorld(load.colliders, true);
  std::vector<Ray> rays = load.rays ? fixedRays(load.colliders) : std::vector<Ray>{};
  long long hits = 0;
  double raySeconds = 0;
  // The casts have a timer of their own but also run inside the outer one, so stepMs includes
  // them. With rays off the list is empty and raysPerSec comes out as 0.
  auto step = [&] {
    double t = threadSeconds();
    hits += castPlain(*p, rays);
    raySeconds += threadSeconds() - t;
    stepPlain(*p);
  };
  for (int i = 0; i < load.warmupSteps; ++i) step();
  raySeconds = 0;
  double start = threadSeconds();
  for (int i = 0; i < load.steps; ++i) step();
  PhysicsFigures f;
  f.stepMs = (threadSeconds() - start) * 1000 / load.steps;
  if (raySeconds > 0) f.raysPerSec = static_cast<double>(rays.size()) * load.steps / raySeconds;
  keep(hits);
  return f;
}

namespace {
constexpr int kRayRounds = 100;
}

double layerRaysPerSec(int colliders) {
  World w;
  installPhysics(w);
  addField(w, colliders);
  // One untimed step first, so the work of a first step is not charged to the rays.
  w.step(kStep);
  std::vector<Ray> rays = fixedRays(colliders);
  long long hits = 0;
  double start = threadSeconds();
  for (int round = 0; round < kRayRounds; ++round)
    for (const Ray& r : rays) {
      RaycastHit hit;
      hits += Physics::raycast(r.from, r.dir, hit, kRayLength);
    }
  double seconds = threadSeconds() - start;
  keep(hits);
  return kRayRounds * static_cast<double>(rays.size()) / seconds;
}

double plainBulletRaysPerSec(int colliders) {
  auto p = plainWorld(colliders, false);
  // Steps the world directly, since stepPlain needs the vehicle that this world lacks.
  p->world.stepSimulation(kStep, 0);
  std::vector<Ray> rays = fixedRays(colliders);
  long long hits = 0;
  double start = threadSeconds();
  for (int round = 0; round < kRayRounds; ++round) hits += castPlain(*p, rays);
  double seconds = threadSeconds() - start;
  keep(hits);
  return kRayRounds * static_cast<double>(rays.size()) / seconds;
}

}  // namespace bench
