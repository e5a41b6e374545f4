// The character controller: walking, sliding, stepping, grounding and touch calls.
#include "tests/support/physics_test.h"

namespace mw::test {
namespace {

// Sets up a walker with a controller and a probe just above the ground. The step at the end of
// SetUp runs before a test makes its first move.
class ControllerTest : public PhysicsTest {
 protected:
  GameObject* walker = nullptr;
  CharacterController* cc = nullptr;
  Probe* probe = nullptr;

  void SetUp() override {
    ground();
    walker = make("Walker", vec3(0, 1.1f, 0));
    cc = walker->addComponent<CharacterController>();
    probe = walker->addComponent<Probe>();
    steps(1);
  }
  // A second of walking at `speed` along `dir`, with gravity as a game would add it.
  void walk(vec3 dir, float speed, int frames = 50) {
    for (int i = 0; i < frames; ++i) {
      // The move is a distance, not a speed: 3 m/s becomes 0.06 m a frame. The downward part is a
      // constant 0.02 m or so a frame, enough to keep the walker pressed to the ground.
      cc->move(dir * speed * 0.02f + vec3(0, -9.81f * 0.02f * 0.02f * 5, 0));
      world.step(0.02f);
    }
  }
};

TEST_F(ControllerTest, WalksIntoABoxStopsAndReportsTheTouch) {
  box("Wall", vec3(0, 1, 3), vec3(4, 2, 1));
  walk({0, 0, 1}, 3);
  float z = walker->transform().position().z;
  EXPECT_LT(z, 2.5f - 0.5f + 0.01f);  // stopped at the wall's face minus its radius
  EXPECT_GT(z, 1.7f);
  EXPECT_GE(probe->count("touch Wall"), 1);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_GE(probe->count("touch Ground"), 1);
  EXPECT_TRUE(cc->move({0, 0, 0.1f}) & CollidedSides);
}

TEST_F(ControllerTest, SlidesAlongAWallHitAtAnAngle) {
  box("Wall", vec3(0, 1, 3), vec3(20, 2, 1));
  walk(glm::normalize(vec3(1, 0, 1)), 3);
  EXPECT_LT(walker->transform().position().z, 2.01f);
  EXPECT_GT(walker->transform().position().x, 1.5f);  // kept moving along the wall
}

TEST_F(ControllerTest, StepsOverALowLedgeButNotAHighOne) {
  box("Kerb", vec3(0, 0.1f, 3), vec3(4, 0.2f, 1));
  // 75 frames are 1.5 s, or 4.5 m at this speed, which lies beyond the kerb's far edge at z = 3.5.
  walk({0, 0, 1}, 3, 75);
  EXPECT_GT(walker->transform().position().z, 3.5f);
  box("Wall", vec3(0, 1, 6), vec3(4, 2, 1));
  walk({0, 0, 1}, 3, 75);
  // The wall's near face is at z = 5.5, and the walker's radius of 0.5 keeps its centre at 5.0.
  EXPECT_LT(walker->transform().position().z, 5.01f);
}

TEST_F(ControllerTest, FallsWhenNothingIsBelow) {
  walker->transform().setPosition({0, 5, 0});
  cc->move({0, -0.1f, 0});
  EXPECT_FALSE(cc->isGrounded());
  EXPECT_NEAR(walker->transform().position().y, 4.9f, 1e-4f);
  // The moves ask for 20 m although less than 4 m are free, so the ground must cut them short. No
  // step runs in between: a move acts on the transform at once.
  for (int i = 0; i < 100; ++i) cc->move({0, -0.2f, 0});
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(walker->transform().position().y, 1.0f, cc->skinWidth + 0.01f);
}

TEST_F(ControllerTest, IsItselfAColliderForRaysAndTriggers) {
  GameObject* zone = box("Zone", vec3(0, 1, 4), vec3(2));
  zone->getComponent<BoxCollider>()->isTrigger = true;
  auto* zoneProbe = zone->addComponent<Probe>();
  RaycastHit hit;
  // The ray meets the walker at z = 0 before the zone, which begins at z = 3.
  ASSERT_TRUE(Physics::raycast({0, 1, -5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject(), walker);
  walk({0, 0, 1}, 4);
  EXPECT_EQ(zoneProbe->count("trigger enter Walker"), 1);
  EXPECT_EQ(probe->count("touch Zone"), 0);  // triggers do not stop or touch it
}

}  // namespace
}  // namespace mw::test
