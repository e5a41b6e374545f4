// Bodies, colliders, contacts and the fixed step.
#include "tests/support/physics_test.h"

namespace mw::test {
namespace {

// Half a second of fall at about 9.8 m/s² drops the crate some 1.2 m, to near y = 3.8, well inside
// both bounds. At rest its centre is half its 1 m height above the ground's top at y = 0, hence
// 0.5.
TEST_F(PhysicsTest, BoxFallsAndLandsOnTheGround) {
  ground();
  GameObject* b = box("Crate", vec3(0, 5, 0));
  body(b);
  seconds(0.5f);
  float midFall = b->transform().position().y;
  EXPECT_LT(midFall, 5.0f);
  EXPECT_GT(midFall, 0.5f);
  seconds(3);
  EXPECT_NEAR(b->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(b->transform().position().x, 0.0f, 1e-3f);
}

// A collider on no body is left out of Bullet's per-step bounds update: moved by the game
// after standing still for a while, it must still be met where it now is.
TEST_F(PhysicsTest, StillColliderMovedByTheGameIsMetWhereItNowIs) {
  GameObject* g = ground();
  // Lowered by 20 m, the ground is far from the crate, which hovers at y = 5 without gravity.
  // Bounds kept from this place would let the crate fall straight through y = 0.
  g->transform().setPosition({0, -20.5f, 0});
  GameObject* b = box("Crate", vec3(0, 5, 0));
  Rigidbody* rb = body(b);
  rb->useGravity = false;
  seconds(1);  // the ground has stood still long enough to settle in the broadphase
  g->transform().setPosition({0, -0.5f, 0});
  rb->useGravity = true;
  seconds(3);
  EXPECT_NEAR(b->transform().position().y, 0.5f, 0.03f);
}

// The collider exists before installPhysics runs, and no step comes between the two and the ray,
// so the system must take in what it finds in the world by itself.
TEST(PhysicsInstall, ComponentsMadeBeforeTheSystemJoinIt) {
  World w;
  GameObject* g = w.createObject("Ground");
  g->addComponent<BoxCollider>()->size = {10, 1, 10};
  installPhysics(w);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject(), g);
}

TEST_F(PhysicsTest, NoStepsWhileTheTimeScaleIsZero) {
  GameObject* b = box("Crate", vec3(0, 5, 0));
  body(b);
  world.setTimeScale(0);
  // Frames still run here. The count of fixed steps must stay at 0, and the same crate must fall
  // once the scale is back at 1.
  steps(20);
  EXPECT_EQ(physics.steps(), 0);
  EXPECT_FLOAT_EQ(b->transform().position().y, 5.0f);
  world.setTimeScale(1);
  steps(20);
  EXPECT_LT(b->transform().position().y, 5.0f);
}

TEST_F(PhysicsTest, SameInputsGiveTheSamePoses) {
  // Each call builds its own world, so nothing carries over from one run to the next. The crates
  // are shifted sideways by 0, 0.3 or 0.6 m and turned a little more each, which makes them topple
  // and collide rather than stack neatly.
  auto run = [] {
    World w;
    installPhysics(w);
    GameObject* g = w.createObject("Ground");
    g->transform().setLocalPosition({0, -0.5f, 0});
    g->addComponent<BoxCollider>()->size = {50, 1, 50};
    std::vector<GameObject*> crates;
    for (int i = 0; i < 10; ++i) {
      GameObject* c = w.createObject("Crate");
      c->transform().setLocalPosition({0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i), 0});
      c->transform().setLocalEulerAngles({0, 10.0f * static_cast<float>(i), 5});
      c->addComponent<BoxCollider>();
      c->addComponent<Rigidbody>();
      crates.push_back(c);
    }
    // 150 frames of 1/60 s make 2.5 s, long enough for the pile to come down.
    for (int i = 0; i < 150; ++i) w.step(1.0f / 60);
    std::vector<float> out;
    for (auto* c : crates) {
      vec3 p = c->transform().position();
      out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
  };
  // The floats are compared exactly, with no tolerance: a result that depended on memory addresses
  // or on an unstable order of contacts would show here.
  EXPECT_EQ(run(), run());
}

TEST_F(PhysicsTest, KinematicTogglingFreezesAndFreesKeepingThePose) {
  GameObject* b = box("Crate", vec3(0, 10, 0));
  Rigidbody* rb = body(b);
  seconds(0.5f);
  rb->setKinematic(true);
  // The reference height is read one step after the switch, so both heights compared below were
  // taken while the body was kinematic.
  steps(1);
  float frozen = b->transform().position().y;
  seconds(1);
  EXPECT_FLOAT_EQ(b->transform().position().y, frozen);
  // Shows that the crate had been falling before it froze, so the check above cannot pass on a
  // body that never moved.
  EXPECT_LT(frozen, 10.0f);
  // A kinematic body follows its transform.
  b->transform().setPosition({2, frozen, 0});
  steps(2);
  EXPECT_FLOAT_EQ(b->transform().position().x, 2.0f);
  rb->setKinematic(false);
  steps(1);
  EXPECT_NEAR(b->transform().position().x, 2.0f, 1e-3f);
  // From rest, one step of 0.02 s drops it about 4 mm. Had it kept its earlier speed of nearly 5
  // m/s, it would have dropped about 10 cm and missed the tolerance.
  EXPECT_NEAR(b->transform().position().y, frozen, 0.01f);  // starts from rest where it was
  seconds(0.5f);
  EXPECT_LT(b->transform().position().y, frozen - 0.5f);
}

TEST_F(PhysicsTest, VelocityGravityAndDrag) {
  GameObject* a = make("Floating", vec3(0, 0, 0));
  Rigidbody* ra = body(a);
  ra->useGravity = false;
  ra->setVelocity({1, 0, 0});
  GameObject* b = make("Dragged", vec3(0, 0, 5));
  Rigidbody* rb = body(b);
  rb->useGravity = false;
  // If speed decays in proportion to itself, drag 2 leaves about e^-2 = 0.14 of it after one
  // second: under 0.3, but not stopped dead.
  rb->drag = 2;
  rb->setVelocity({1, 0, 0});
  seconds(1);
  EXPECT_NEAR(a->transform().position().x, 1.0f, 0.02f);
  EXPECT_NEAR(a->transform().position().y, 0.0f, 1e-4f);
  EXPECT_LT(rb->velocity().x, 0.3f);
  EXPECT_GT(rb->velocity().x, 0.0f);
  // Gravity is switched on for a body already in motion. One second of it gives about -9.8 m/s.
  ra->useGravity = true;
  seconds(1);
  EXPECT_LT(ra->velocity().y, -9.0f);
}

// A long thin part widens the colliders' bounds; set moments keep the body turning as before.
TEST_F(PhysicsTest, SetMomentsOfInertiaOverrideTheCollidersBounds) {
  // Builds one body, gives it the same push as the others and returns its spin about y. The z
  // values lie 20 m apart because a bar reaches 6 m to each side and must not touch a neighbour.
  auto spinAfterATorque = [&](const std::string& name, float z, bool longPart, vec3 moments) {
    GameObject* o = box(name, vec3(0, 0, z), vec3(1, 1, 2));
    if (longPart) box(name + "Bar", vec3(0, 0, 0), vec3(12, 0.1f, 0.1f), o);
    Rigidbody* rb = body(o, 10);
    rb->useGravity = false;
    // Moments of zero stand for "not set": the first two cases pass them and get their inertia
    // from the colliders' bounds.
    rb->inertiaTensor = moments;
    steps(1);
    rb->addTorque({0, 5, 0});
    steps(1);
    return rb->angularVelocity().y;
  };
  float plain = spinAfterATorque("Plain", 0, false, vec3(0));
  float barred = spinAfterATorque("Barred", 20, true, vec3(0));
  // Each moment of a solid box is mass / 12 times the sum of the squares of the two other sides,
  // so about y it is 10 / 12 * (1 + 4) = 4.17. Bounds widened to 12 m by the bar give 10 / 12 *
  // (144 + 4) = 123, a spin about thirty times slower.
  vec3 plainMoments = vec3(1 + 4, 1 + 4, 1 + 1) * (10.0f / 12);  // a 1 x 1 x 2 box of 10 kg
  float set = spinAfterATorque("Set", 40, true, plainMoments);
  EXPECT_GT(plain, 0.0f);
  EXPECT_LT(barred, plain * 0.5f) << "the bar should make the bounds' body turn slower";
  EXPECT_NEAR(set, plain, plain * 1e-3f);
}

TEST_F(PhysicsTest, ParentedKinematicBundleFollowsItsCarrier) {
  GameObject* carrier = box("Lifter", vec3(0, 1, 0));
  Rigidbody* crb = body(carrier, 100);
  crb->setKinematic(true);
  GameObject* point = make("CarryPoint", vec3(0, 1, 2), carrier);
  GameObject* bundle = box("Bundle", vec3(5, 0.5f, 5), vec3(0.5f));
  Rigidbody* brb = body(bundle);
  brb->setKinematic(true);
  steps(1);
  // The world pose is kept on parenting, so the bundle is still away from the point until its
  // local position is set to zero.
  bundle->setParent(point, true);
  bundle->transform().setLocalPosition({0, 0, 0});
  for (int i = 0; i < 50; ++i) {
    // Only the carrier is moved, 0.1 m a step for 5 m in all. The carry point ends at z = 2 + 5 =
    // 7, and the bundle must arrive there through its parents alone.
    carrier->transform().translate({0, 0, 0.1f}, Space::World);
    world.step(0.02f);
  }
  vec3 expected = point->transform().position();
  EXPECT_NEAR(bundle->transform().position().z, expected.z, 1e-4f);
  // The Bullet side moved too: a ray finds the bundle at its new place.
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(expected + vec3(0, 5, 0), {0, -1, 0}, hit, 10));
  EXPECT_EQ(hit.gameObject(), bundle);
}

// Moved under a body, a collider belongs to it from the next step: the body's object gets
// its calls too.
TEST_F(PhysicsTest, ColliderMovedUnderABodyBelongsToItFromTheNextStep) {
  GameObject* cart = box("Cart", vec3(0, 5, 0));
  body(cart)->setKinematic(true);
  auto* cartProbe = cart->addComponent<Probe>();
  GameObject* sensor = box("Sensor", vec3(10, 0, 0), vec3(2));
  sensor->getComponent<BoxCollider>()->isTrigger = true;
  GameObject* visitor = box("Visitor", vec3(-10, 0, 0));
  body(visitor)->setKinematic(true);
  steps(2);
  // The sensor keeps its place at x = 10 when parented, far from the cart's own box.
  sensor->setParent(cart, true);
  steps(2);
  visitor->transform().setPosition({10, 0, 0});
  steps(2);
  // The visitor at y = 0 never reaches the cart's box at y = 5, so this call can only have come
  // through the sensor.
  EXPECT_EQ(cartProbe->count("trigger enter Visitor"), 1);
}

TEST_F(PhysicsTest, TriggerEnterAndExitOncePerEntryWithTheOtherObject) {
  GameObject* zone = box("Zone", vec3(0, 0, 0), vec3(2));
  zone->getComponent<BoxCollider>()->isTrigger = true;
  auto* zoneProbe = zone->addComponent<Probe>();
  GameObject* car = box("Car", vec3(-5, 0, 0));
  Rigidbody* rb = body(car);
  rb->setKinematic(true);
  auto* carProbe = car->addComponent<Probe>();
  // Moves the car to x in n equal parts with one step after each. Going 5 m in 20 parts is 0.25 m
  // a step, so the car cannot jump over the zone, which it overlaps while its centre is within 1.5
  // m of the middle.
  auto moveTo = [&](float x, int n) {
    float from = car->transform().position().x;
    for (int i = 1; i <= n; ++i) {
      car->transform().setPosition({from + (x - from) * static_cast<float>(i) / n, 0, 0});
      world.step(0.02f);
    }
  };
  moveTo(0, 20);
  moveTo(0, 10);  // staying inside does not enter again
  EXPECT_EQ(zoneProbe->events, (std::vector<std::string>{"trigger enter Car"}));
  EXPECT_EQ(carProbe->events, (std::vector<std::string>{"trigger enter Zone"}));
  moveTo(5, 20);
  moveTo(0, 20);
  EXPECT_EQ(zoneProbe->events,
            (std::vector<std::string>{"trigger enter Car", "trigger exit Car", "trigger enter Car"}));
}

// The car has no collider of its own; its only shape is the child's. 25 moves of 0.2 m bring it
// from x = -5 into the middle of the zone.
TEST_F(PhysicsTest, CompoundChildColliderReportsToItsOwnObjectAndTheBody) {
  GameObject* zone = box("Zone", vec3(0, 0, 0), vec3(2));
  zone->getComponent<BoxCollider>()->isTrigger = true;
  GameObject* car = make("Car", vec3(-5, 0, 0));
  Rigidbody* rb = body(car);
  rb->setKinematic(true);
  GameObject* bumper = box("Bumper", vec3(0, 0, 0), vec3(1), car);
  auto* carProbe = car->addComponent<Probe>();
  auto* bumperProbe = bumper->addComponent<Probe>();
  auto* zoneProbe = zone->addComponent<Probe>();
  for (int i = 0; i < 25; ++i) {
    car->transform().translate({0.2f, 0, 0}, Space::World);
    world.step(0.02f);
  }
  EXPECT_EQ(carProbe->events, (std::vector<std::string>{"trigger enter Zone"}));
  EXPECT_EQ(bumperProbe->events, (std::vector<std::string>{"trigger enter Zone"}));
  // The zone is told of the object that holds the collider, not of the body above it, and only
  // once although two objects on the other side get the call.
  EXPECT_EQ(zoneProbe->events, (std::vector<std::string>{"trigger enter Bumper"}));
}

TEST_F(PhysicsTest, DisablingOrDeactivatingEndsContactsWithoutExitCalls) {
  GameObject* zone = box("Zone", vec3(0, 0, 0), vec3(4));
  zone->getComponent<BoxCollider>()->isTrigger = true;
  auto* zoneProbe = zone->addComponent<Probe>();
  GameObject* a = box("A", vec3(0, 0, 0));
  body(a)->setKinematic(true);
  GameObject* b = box("B", vec3(1, 0, 0));
  body(b)->setKinematic(true);
  steps(2);
  ASSERT_EQ(zoneProbe->count("trigger enter A"), 1);
  ASSERT_EQ(zoneProbe->count("trigger enter B"), 1);
  // Two ways of leaving without moving away: A loses only its collider, B its whole object.
  a->getComponent<BoxCollider>()->setEnabled(false);
  b->setActive(false);
  steps(3);
  EXPECT_EQ(zoneProbe->count("trigger exit A"), 0);
  EXPECT_EQ(zoneProbe->count("trigger exit B"), 0);
  // Back again: a fresh entry.
  a->getComponent<BoxCollider>()->setEnabled(true);
  b->setActive(true);
  steps(2);
  // The counts run from the start of the test, so 2 means one entry before and one after the
  // break.
  EXPECT_EQ(zoneProbe->count("trigger enter A"), 2);
  EXPECT_EQ(zoneProbe->count("trigger enter B"), 2);
}

TEST_F(PhysicsTest, DisabledBehavioursAndInactiveObjectsGetNoContactCalls) {
  GameObject* zone = box("Zone", vec3(0, 0, 0), vec3(4));
  zone->getComponent<BoxCollider>()->isTrigger = true;
  auto* off = zone->addComponent<Probe>();
  // Disabled before the first step, so this probe must miss the entry that its enabled twin on the
  // same object receives.
  off->setEnabled(false);
  auto* on = zone->addComponent<Probe>();
  GameObject* a = box("A", vec3(0, 0, 0));
  body(a)->setKinematic(true);
  steps(2);
  EXPECT_TRUE(off->events.empty());
  EXPECT_EQ(on->events.size(), 1u);
}

TEST_F(PhysicsTest, CollisionEnterAndExit) {
  ground();
  auto* groundProbe = world.find("Ground")->addComponent<Probe>();
  GameObject* b = box("Crate", vec3(0, 2, 0));
  Rigidbody* rb = body(b);
  auto* crateProbe = b->addComponent<Probe>();
  seconds(2);
  // The whole list is compared: the crate lands after about half a second and rests for the
  // remainder, and resting must not add further enters or exits.
  EXPECT_EQ(crateProbe->events, (std::vector<std::string>{"collision enter Ground"}));
  EXPECT_EQ(groundProbe->events, (std::vector<std::string>{"collision enter Crate"}));
  rb->useGravity = false;
  // Without gravity, 5 m/s for half a second carries the crate 2.5 m up, clear of the ground and
  // with no second landing.
  rb->setVelocity({0, 5, 0});
  seconds(0.5f);
  EXPECT_EQ(crateProbe->events, (std::vector<std::string>{"collision enter Ground", "collision exit Ground"}));
  EXPECT_EQ(groundProbe->count("collision exit Crate"), 1);
}

}  // namespace
}  // namespace mw::test
