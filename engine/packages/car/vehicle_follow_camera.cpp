#include "engine/packages/car/vehicle_follow_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace mw {

bool* VehicleFollowCamera::restartFlag = nullptr;

// Offsets and damping rates: beyond this the camera's pose runs out of float range. A
// distance, height, damping or look-ahead below 0 points the camera the wrong way.
constexpr Range kOffset{-1e6, 1e6};
constexpr Range kLength{0, 1e6};

void VehicleFollowCamera::describe(ClassBuilder<VehicleFollowCamera>& c) {
  c.field("target", &VehicleFollowCamera::target)
      .field("targetRigidbody", &VehicleFollowCamera::targetRigidbody)
      .field("distance", &VehicleFollowCamera::distance, kLength)
      .field("height", &VehicleFollowCamera::height, kLength)
      .field("rotationDamping", &VehicleFollowCamera::rotationDamping, kLength)
      .field("heightDamping", &VehicleFollowCamera::heightDamping, kOffset)
      .field("lookHeight", &VehicleFollowCamera::lookHeight, kOffset)
      .field("lookAhead", &VehicleFollowCamera::lookAhead, kLength)
      .method("snap", &VehicleFollowCamera::snap);
}

void VehicleCameraSettings::describe(ClassBuilder<VehicleCameraSettings>& c) {
  c.field("distance", &VehicleCameraSettings::distance, kLength)
      .field("height", &VehicleCameraSettings::height, kLength);
}

// The restarted level's first frames come before the level clears the request, so the
// creation call looks too.
void VehicleFollowCamera::start() {
  takeRestartHandOver();
  if (target) snap();
}

void VehicleFollowCamera::update() { takeRestartHandOver(); }

void VehicleFollowCamera::takeRestartHandOver() {
  // A null pointer means that no flag has been connected. Clearing the flag below makes one
  // request count once, whichever camera sees it first.
  if (!restartFlag || !*restartFlag) return;
  if (auto* first = gameObject().getComponent<VehicleFollowCamera>()) first->setEnabled(true);
  *restartFlag = false;
}

namespace {
// Heading in degrees: 0 along +z, 90 along +x.
float yawOf(const Transform& t) {
  vec3 f = t.forward();
  return std::atan2(f.x, f.z) * kRad2Deg;
}
// The clamp stops a long frame from overshooting: a damping of 2 over 0.6 s gives 1.2, which
// counts as 1.
float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

void VehicleFollowCamera::snap() {
  Transform& t = target->transform();
  placedYaw_ = yawOf(t);
  float yaw = placedYaw_ * kDeg2Rad;
  vec3 behind{std::sin(yaw), 0, std::cos(yaw)};
  vec3 pos = t.position() - behind * distance;
  pos.y = t.position().y + height;
  transform().setPosition(pos);
  transform().lookAt(lookPoint(t));
  placed_ = true;
}

// Late, so the camera sees where physics and the behaviours left the target this frame.
void VehicleFollowCamera::lateUpdate() {
  if (!target) return;
  if (!placed_) {
    snap();
    return;
  }
  Transform& t = target->transform();
  float dt = gameTime().deltaTime;
  vec3 camPos = transform().position();
  vec3 targetPos = t.position();

  vec3 fromTarget = camPos - targetPos;
  float currentYaw = std::atan2(-fromTarget.x, -fromTarget.z) * kRad2Deg;
  float wantedYaw = yawOf(t);
  // Reversing: stay behind the way the vehicle moves, not flip to its nose.
  if (auto* rb = targetRigidbody.get()) {
    vec3 v = rb->velocity();
    v.y = 0;
    if (glm::length(v) > 2 && glm::dot(v, t.forward()) < 0) wantedYaw = currentYaw;
  }
  float yaw = currentYaw + deltaAngle(currentYaw, wantedYaw) * std::clamp(rotationDamping * dt, 0.0f, 1.0f);
  // Damped by the gap alone, a camera that never swings would still be dragged round behind
  // a target that walks sideways.
  if (rotationDamping <= 0) yaw = placedYaw_;
  float wantedHeight = targetPos.y + height;
  float h = lerp(camPos.y, wantedHeight, heightDamping * dt);

  float r = yaw * kDeg2Rad;
  vec3 pos = targetPos - vec3(std::sin(r), 0, std::cos(r)) * distance;
  pos.y = h;
  transform().setPosition(pos);
  transform().lookAt(lookPoint(t));
}

vec3 VehicleFollowCamera::lookPoint(const Transform& t) const {
  vec3 ahead = t.forward();
  ahead.y = 0;
  // A target pointing straight up or down has no horizontal heading, and normalizing it would
  // divide by zero.
  if (glm::length(ahead) > 1e-4f) ahead = glm::normalize(ahead) * lookAhead;
  else ahead = vec3(0);
  return t.position() + vec3(0, lookHeight, 0) + ahead;
}

}  // namespace mw
