// Ray casts: nearest hit, length, layers, triggers, starting inside.
#include "tests/support/physics_test.h"

namespace mw::test {
namespace {

class RaycastTest : public PhysicsTest {
 protected:
  void SetUp() override {
    box("Near", vec3(0, 0, 5));
    box("Far", vec3(0, 0, 10));
  }
};

TEST_F(RaycastTest, NearestHitWithPointNormalAndDistance) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name, "Near");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  // From the far side the other box is nearest.
  ASSERT_TRUE(Physics::raycast({0, 0, 20}, {0, 0, -2}, hit));
  EXPECT_EQ(hit.gameObject()->name, "Far");
}

TEST_F(RaycastTest, LengthLimit) {
  RaycastHit hit;
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 4.4f));
  EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 4.6f));
}

TEST_F(RaycastTest, LayerMaskAndTheIgnoreRaycastLayer) {
  world.find("Near")->layer = kLayerIgnoreRaycast;
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name, "Far");
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, kAllLayers));
  EXPECT_EQ(hit.gameObject()->name, "Near");
  world.find("Far")->layer = kLayerWater;
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1u << kLayerDefault));
}

TEST_F(RaycastTest, TriggersAreHitUnlessTheQueryIgnoresThem) {
  world.find("Near")->getComponent<BoxCollider>()->isTrigger = true;
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name, "Near");
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, kDefaultRaycastLayers,
                               QueryTriggers::Ignore));
  EXPECT_EQ(hit.gameObject()->name, "Far");
}

TEST_F(RaycastTest, DisabledInactiveAndStartedInsideAreNotHit) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 5}, {0, 0, 1}, hit));  // starts inside Near
  EXPECT_EQ(hit.gameObject()->name, "Far");
  world.find("Near")->getComponent<BoxCollider>()->setEnabled(false);
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name, "Far");
  world.find("Far")->setActive(false);
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(RaycastTest, ShapesAndMovedColliders) {
  GameObject* s = make("Ball", vec3(3, 0, 0));
  s->addComponent<SphereCollider>()->radius = 1;
  GameObject* m = make("Disc", vec3(-3, 0, 0));
  auto* mc = m->addComponent<MeshCollider>();
  mc->mesh = "cylinder";
  mc->size = {2, 1, 2};
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.gameObject()->name, "Ball");
  EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {-1, 0, 0}, hit));
  EXPECT_EQ(hit.gameObject()->name, "Disc");
  EXPECT_NEAR(hit.distance, 2.0f, 0.05f);
  // A static collider moved by the game is found at its new place after the next step.
  s->transform().setPosition({3, 0, 3});
  steps(1);
  ASSERT_TRUE(Physics::raycast({0, 0, 3}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.gameObject()->name, "Ball");
}

// Rays skip the back of a triangle, so every face of a mesh shape must face out: a ray from
// above meets the top of each shape, and nothing of a dome lies below its base.
TEST_F(RaycastTest, MeshShapesAreHitFromAboveOnTheirTop) {
  struct Case {
    const char* mesh;
    float top;  // of a shape of size 2 standing with its centre (a dome: its base) at y = 0
  } cases[] = {{"cylinder", 1}, {"sphere", 0.92f}, {"dome", 0.92f}, {"capsule", 0.96f}, {"box", 1}};
  float z = 40;
  for (const Case& c : cases) {
    GameObject* m = make(c.mesh, vec3(0, 0, z));
    auto* mc = m->addComponent<MeshCollider>();
    mc->mesh = c.mesh;
    mc->size = {2, 2, 2};
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 5, z}, {0, -1, 0}, hit)) << c.mesh;
    EXPECT_EQ(hit.gameObject()->name, c.mesh);
    EXPECT_NEAR(hit.distance, 5 - c.top, 0.05f) << c.mesh;
    z += 10;
  }
  RaycastHit below;
  EXPECT_FALSE(Physics::raycast({-5, -0.5f, 40 + 2 * 10}, {1, 0, 0}, below, 10)) << "below the dome's base";
}

// A triangle mesh scaled step by step (a mound pressed flat) is hit where its new scale puts
// it each time, also after it had no height at all.
TEST_F(RaycastTest, TriangleMeshRescaledBetweenSteps) {
  GameObject* m = make("Mound", vec3(20, 0, 0));
  auto* mc = m->addComponent<MeshCollider>();
  mc->mesh = "cylinder";
  mc->size = {2, 1, 2};
  const vec3 scales[] = {{3, 1, 1}, {2, 1, 1}, {0.5f, 1, 1}, {2, 0, 1}, {2, 1, 1}};
  for (vec3 scale : scales) {
    m->transform().setLocalScale(scale);
    steps(1);
    if (scale.y == 0) continue;
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({30, 0, 0}, {-1, 0, 0}, hit)) << scale.x;
    EXPECT_EQ(hit.gameObject()->name, "Mound");
    EXPECT_NEAR(hit.distance, 10 - scale.x, 0.05f) << scale.x;
  }
}

// Rays read the world without waiting for a step: what moved is found where it is now, and
// what changed its fields is found as it is after the next step.
TEST_F(RaycastTest, MovedAndResizedCollidersBetweenSteps) {
  steps(1);
  RaycastHit hit;
  GameObject* near = world.find("Near");
  near->transform().setPosition({0, 0, 3});  // no step in between
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  near->getComponent<BoxCollider>()->size = vec3(3);
  steps(1);
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
  near->getComponent<BoxCollider>()->center = {0, 0, 1};
  steps(1);
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

// A whole field comes in at once (the broad phase's trees are then built again from their
// leaves): every box is still hit where it stands, and boxes moved, removed or added after
// that are found where they are.
TEST_F(RaycastTest, FieldOfManyBoxesBeforeAndAfterChanges) {
  std::vector<GameObject*> field;
  for (int i = 0; i < 300; ++i) field.push_back(box("Post" + std::to_string(i), vec3(20 + 2 * (i % 20), 0, 2 * (i / 20))));
  steps(1);
  auto hitFromWest = [](int row, float& distance) {
    RaycastHit hit;
    if (!Physics::raycast({10, 0, 2.0f * static_cast<float>(row)}, {1, 0, 0}, hit)) return std::string();
    distance = hit.distance;
    return hit.gameObject()->name;
  };
  float distance = 0;
  for (int row = 0; row < 15; ++row) {
    EXPECT_EQ(hitFromWest(row, distance), "Post" + std::to_string(20 * row));
    EXPECT_NEAR(distance, 9.5f, 1e-4f);
  }
  world.destroy(field[20 * 3]);
  field[20 * 5]->transform().setPosition({15, 0, 10});
  box("Newcomer", vec3(13, 0, 14));
  steps(1);
  EXPECT_EQ(hitFromWest(3, distance), "Post61");
  EXPECT_NEAR(distance, 11.5f, 1e-4f);
  EXPECT_EQ(hitFromWest(5, distance), "Post100");
  EXPECT_NEAR(distance, 4.5f, 1e-4f);
  EXPECT_EQ(hitFromWest(7, distance), "Newcomer");
  EXPECT_NEAR(distance, 2.5f, 1e-4f);
}

// A body below another body's object is carried along by it: a ray cast after the step
// finds it where its object now is, not where it last stood in the physics world.
TEST_F(RaycastTest, BodyCarriedByTheBodyAboveIsHitWhereItsObjectIs) {
  GameObject* outer = make("Outer", vec3(-20, 50, 0));
  GameObject* inner = box("Inner", vec3(0, 0, 5), vec3(4, 0.2f, 4), outer);
  body(inner)->useGravity = false;  // known first, so written back before the one that carries it
  outer->addComponent<SphereCollider>()->radius = 0.5f;
  body(outer);
  seconds(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(inner->transform().position() + vec3(0, 0, 10), {0, 0, -1}, hit, 20));
  EXPECT_EQ(hit.gameObject()->name, "Inner");
}

// A body's one shape at its centre, off its centre, or beside a second shape: each is hit
// where the object puts it, with the normal of the face hit, and not from inside.
TEST_F(RaycastTest, BodiesWithOneOrSeveralShapes) {
  GameObject* a = box("Crate", vec3(0, 0, -5));
  body(a)->useGravity = false;
  GameObject* b = make("Rod", vec3(5, 0, 0));
  b->addComponent<SphereCollider>()->radius = 0.5f;
  body(b)->useGravity = false;
  box("RodEnd", vec3(0, 0, 2), vec3(1), b);
  steps(2);
  RaycastHit hit;
  struct Case {
    vec3 from, dir;
    const char* object;
    float distance;
    vec3 normal;
  } cases[] = {
      {{0, 0, 0}, {0, 0, -1}, "Crate", 4.5f, {0, 0, 1}},
      {{0, 0, 0}, {1, 0, 0}, "Rod", 4.5f, {-1, 0, 0}},
      {{0, 0, 2}, {1, 0, 0}, "RodEnd", 4.5f, {-1, 0, 0}},
      {{0, 0, -5}, {0, 0, -1}, nullptr, 0, {0, 0, 0}},  // from inside the crate
      {{5, 0, 0}, {0, 1, 0}, nullptr, 0, {0, 0, 0}},    // from inside the rod's ball
  };
  for (const Case& c : cases) {
    bool got = Physics::raycast(c.from, c.dir, hit, 20);
    if (!c.object) {
      EXPECT_FALSE(got) << "from " << c.from.x << "," << c.from.z;
      continue;
    }
    ASSERT_TRUE(got) << c.object;
    EXPECT_EQ(hit.gameObject()->name, c.object);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.object;
    EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.0f, 1e-3f) << c.object;
  }
  // The crate's box moved off the body's centre: the body takes it along there.
  a->getComponent<BoxCollider>()->center = {0, 0, -2};
  steps(1);
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, -1}, hit, 20));
  EXPECT_EQ(hit.gameObject()->name, "Crate");
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
}

}  // namespace
}  // namespace mw::test
