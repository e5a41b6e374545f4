// Ray casts: nearest hit, length, layers, triggers, starting inside.
#include "fixture.h"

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

}  // namespace
}  // namespace mw::test
