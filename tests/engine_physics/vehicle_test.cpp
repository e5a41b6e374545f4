// A four-wheeled vehicle on ray-cast wheels: drive, brake, steer, rpm.
#include <cmath>

#include "tests/support/physics_test.h"

namespace mw::test {
namespace {

class VehicleTest : public PhysicsTest {
 protected:
  GameObject* car = nullptr;
  Rigidbody* rb = nullptr;
  std::vector<WheelCollider*> wheels;  // front left, front right, rear left, rear right

  void SetUp() override {
    ground(vec3(400, 1, 400));
    car = box("Car", vec3(0, 1.2f, 0), vec3(2, 0.6f, 4));
    rb = body(car, 1000);
    for (vec3 p : {vec3(-0.9f, -0.3f, 1.4f), vec3(0.9f, -0.3f, 1.4f), vec3(-0.9f, -0.3f, -1.4f), vec3(0.9f, -0.3f, -1.4f)}) {
      GameObject* w = make("Wheel", p, car);
      auto* wc = w->addComponent<WheelCollider>();
      wc->radius = 0.4f;
      wheels.push_back(wc);
    }
    seconds(1);  // settle on the springs
  }
  void motor(float torque) {
    for (auto* w : wheels) w->motorTorque = torque;
  }
  void brake(float torque) {
    for (auto* w : wheels) w->brakeTorque = torque;
  }
  float speed() const { return glm::length(rb->velocity()); }
};

TEST_F(VehicleTest, RestsOnItsWheelsWithoutCreeping) {
  for (auto* w : wheels) EXPECT_TRUE(w->isGrounded());
  vec3 p = car->transform().position();
  EXPECT_GT(p.y, 0.9f);  // held up by the springs, not lying on the chassis
  seconds(3);
  EXPECT_LT(glm::length(car->transform().position() - p), 0.01f);
}

TEST_F(VehicleTest, AcceleratesUnderMotorTorqueAndRpmGrowsWithSpeed) {
  motor(400);
  seconds(1);
  float v1 = speed(), rpm1 = wheels[2]->rpm();
  seconds(2);
  float v2 = speed(), rpm2 = wheels[2]->rpm();
  EXPECT_GT(car->transform().position().z, 2.0f);
  EXPECT_GT(rb->velocity().z, 0.0f);
  EXPECT_GT(v2, v1 + 0.5f);
  EXPECT_GT(rpm1, 0.0f);
  EXPECT_GT(rpm2, rpm1);
  // The wheel turns as fast as it rolls.
  EXPECT_NEAR(rpm2, v2 / (2 * 3.14159265f * 0.4f) * 60, rpm2 * 0.05f);
  vec3 pos;
  quat rot;
  wheels[0]->getWorldPose(pos, rot);
  EXPECT_NEAR(pos.x, car->transform().position().x - 0.9f, 0.05f);
}

TEST_F(VehicleTest, StopsUnderBrakeTorqueOfHalfItsMass) {
  motor(400);
  seconds(3);
  ASSERT_GT(speed(), 3.0f);
  motor(0);
  brake(rb->mass / 2);
  seconds(4);
  EXPECT_LT(speed(), 0.05f);
  EXPECT_NEAR(wheels[0]->rpm(), 0.0f, 1.0f);
  // A brake still wins while the pedal is down.
  motor(400);
  seconds(1);
  EXPECT_LT(speed(), 0.1f);
}

TEST_F(VehicleTest, PositiveSteerTurnsRight) {
  wheels[0]->steerAngle = wheels[1]->steerAngle = 20;
  motor(300);
  seconds(3);
  EXPECT_GT(car->transform().position().x, 0.5f);
  float yaw = deltaAngle(0, car->transform().eulerAngles().y);
  EXPECT_GT(yaw, 10.0f);
  vec3 pos;
  quat rot;
  wheels[0]->getWorldPose(pos, rot);
  vec3 wheelAxle = rot * kRight, carAxle = car->transform().right();
  EXPECT_GT(glm::cross(carAxle, wheelAxle).y, 0.1f);  // turned clockwise from above
}

}  // namespace
}  // namespace mw::test
