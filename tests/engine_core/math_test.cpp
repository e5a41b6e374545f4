// Coordinate and rotation conventions: +Y up, +Z forward, +X right, left-handed;
// Euler degrees applied Z, then X, then Y; read back in 0..360; quaternions with w >= 0.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace mw {
namespace {

// Compares component by component, so the tolerance applies to each axis and not to the distance
// between the points.
void expectNear(vec3 a, vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Conventions, EulerAxesAndOrder) {
  // Where forward and right end up fixes the whole rotation, since the third axis follows from
  // them.
  struct Case {
    vec3 euler;
    vec3 forward, right;
  };
  for (const Case& c : {
           Case{{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},   // positive yaw turns right
           Case{{90, 0, 0}, {0, -1, 0}, {1, 0, 0}},   // positive pitch: nose down
           Case{{0, 0, 90}, {0, 0, 1}, {0, 1, 0}},    // roll about forward
           Case{{90, 90, 0}, {0, -1, 0}, {0, 0, -1}}, // x before y (y then x would give right = up)
           Case{{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // z before y
       }) {
    // The last case shows the order: a roll of 90 first takes right to up, and the yaw then turns
    // about up and leaves it there, giving (0, 1, 0). Yaw first would give (0, 0, -1).
    quat q = quatFromEuler(c.euler);
    expectNear(q * kForward, c.forward);
    expectNear(q * kRight, c.right);
  }
}

TEST(Conventions, EulerReadBackLiesIn0To360) {
  struct Case {
    vec3 in, out;
  };
  for (const Case& c : {Case{{-32, 0, 0}, {328, 0, 0}}, Case{{0, -90, 0}, {0, 270, 0}}, Case{{10, 20, 30}, {10, 20, 30}},
                        Case{{0, 360, 0}, {0, 0, 0}}, Case{{45, 200, 300}, {45, 200, 300}},
                        Case{{300, 10, 0}, {300, 10, 0}}}) {
    vec3 got = eulerFromQuat(quatFromEuler(c.in));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(got[i], 0);
      // The upper bound is exclusive, so 360 has to read back as 0, just as -32 reads back as 328.
      EXPECT_LT(got[i], 360);
    }
    expectNear(got, c.out, 1e-2f);
  }
}

TEST(Conventions, EulerReadBackIsTheSameRotationNearTheStraightUpCase) {
  // At a pitch of 90 or 270 yaw and roll turn about the same line, so different angles describe
  // one rotation. The test therefore compares rotations and not the angles.
  for (vec3 e : {vec3(90, 30, 0), vec3(270, 10, 40), vec3(89.9f, 0, 5)}) {
    quat a = quatFromEuler(e);
    quat b = quatFromEuler(eulerFromQuat(a));
    // q and -q are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1, 1e-4) << e.x << " " << e.y << " " << e.z;
  }
}

TEST(Conventions, QuaternionComponentsReadWithWNotNegative) {
  World w;
  GameObject* parent = w.createObject("p");
  GameObject* o = w.createObject("o", parent);
  // A quaternion holds the half angle: cos(150 degrees) is about -0.87, so w starts out negative.
  quat q = glm::angleAxis(glm::radians(300.0f), vec3(1, 0, 0));  // w < 0 as built
  ASSERT_LT(q.w, 0);
  o->transform().setLocalRotation(q);
  EXPECT_GE(o->transform().localRotation().w, 0);
  // Flipping the sign of w means flipping the other components too, or the rotation would change.
  EXPECT_NEAR(o->transform().localRotation().x, -q.x, 1e-6);
  parent->transform().setLocalRotation(glm::angleAxis(glm::radians(10.0f), vec3(1, 0, 0)));
  // The product needs the same treatment: 310 degrees about X has a half angle of 155, whose
  // cosine is negative again.
  EXPECT_GE(o->transform().rotation().w, 0);
  expectNear(o->transform().forward(), q * glm::angleAxis(glm::radians(10.0f), vec3(1, 0, 0)) * kForward);
}

TEST(Conventions, RadiansToDegreesUsesTheSinglePrecisionConstant) {
  // Compared exactly on purpose. Dividing 180 by pi in single precision gives this value, while
  // rounding the double result gives the next float up, about 57.2957802.
  EXPECT_EQ(kRad2Deg, 57.2957763671875f);
  EXPECT_EQ(static_cast<double>(kRad2Deg), 57.2957763671875);
}

TEST(Transforms, ParentingKeepsTheWorldPoseWhenAsked) {
  World w;
  GameObject* parent = w.createObject("p");
  parent->transform().setLocalPosition(vec3(10, 0, 0));
  parent->transform().setLocalEulerAngles(vec3(0, 90, 0));
  parent->transform().setLocalScale(vec3(2));
  GameObject* o = w.createObject("o");
  o->transform().setPosition(vec3(1, 2, 3));
  o->setParent(parent);
  expectNear(o->transform().position(), vec3(1, 2, 3));
  // Under a parent of scale 2 the object's own scale has to become 0.5 for this to hold.
  expectNear(o->transform().lossyScale(), vec3(1));
  o->setParent(nullptr);
  expectNear(o->transform().position(), vec3(1, 2, 3));
  // With false the local numbers stay as they are, so (1, 2, 3) is now read in the parent's space
  // and the object moves in the world.
  o->setParent(parent, false);
  expectNear(o->transform().position(), parent->transform().transformPoint(vec3(1, 2, 3)));
}

TEST(Transforms, ZeroScaleParentKeepsNumbersFinite) {
  World w;
  GameObject* parent = w.createObject("p");
  parent->transform().setLocalScale(vec3(0));
  GameObject* o = w.createObject("o", parent);
  // Turning a world position into a local one has to undo the parent's scale, which here would
  // mean dividing by zero.
  o->transform().setPosition(vec3(1, 1, 1));
  vec3 p = o->transform().localPosition();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST(Transforms, TranslateRotateAndLookAt) {
  World w;
  GameObject* o = w.createObject("o");
  o->transform().setLocalEulerAngles(vec3(0, 90, 0));
  o->transform().translate(vec3(0, 0, 2));  // own forward is world +X
  expectNear(o->transform().position(), vec3(2, 0, 0));
  o->transform().translate(vec3(0, 0, 2), Space::World);
  expectNear(o->transform().position(), vec3(2, 0, 2));
  // Adds to the yaw of 90 already there, and 180 degrees faces -Z.
  o->transform().rotate(vec3(0, 90, 0));
  expectNear(o->transform().forward(), vec3(0, 0, -1));
  // The target is straight above, so the view direction is parallel to up and cannot fix the roll.
  // The test checks just forward here, and up after the next call.
  o->transform().lookAt(vec3(2, 5, 2));
  expectNear(o->transform().forward(), vec3(0, 1, 0));
  o->transform().lookAt(vec3(-8, 0, 2));
  expectNear(o->transform().forward(), vec3(-1, 0, 0));
  expectNear(o->transform().up(), vec3(0, 1, 0));
  expectNear(Transform::moveTowards(vec3(0), vec3(10, 0, 0), 3), vec3(3, 0, 0));
  // A step longer than the remaining distance stops at the target and does not overshoot.
  expectNear(Transform::moveTowards(vec3(0), vec3(1, 0, 0), 3), vec3(1, 0, 0));
}

}  // namespace
}  // namespace mw
