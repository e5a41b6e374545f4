/*
 * Converts between Euler degrees, quaternions and directions, and brings angles into a fixed
 * range.
 */
#include "engine/core/math.h"

#include <cmath>

namespace mw {

quat quatFromEuler(vec3 d) {
  quat qx = glm::angleAxis(d.x * kDeg2Rad, kRight);
  quat qy = glm::angleAxis(d.y * kDeg2Rad, kUp);
  quat qz = glm::angleAxis(d.z * kDeg2Rad, kForward);
  return qy * qx * qz;
}

// fmod keeps the sign, so -90 becomes 270. Adding 360 to a tiny negative can round to exactly 360,
// which the second test turns into 0.
float wrap360(float a) {
  float r = std::fmod(a, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

// From 350 to 10, fmod gives -340 and the result is 20.
float deltaAngle(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

vec3 eulerFromQuat(quat q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto R = [&](int row, int col) { return m[col][row]; };
  // This element is the sine of the pitch. Near 1 or -1, yaw and roll turn about the same axis, so
  // the roll is set to 0 and the yaw carries both.
  float sx = -R(1, 2);
  float x, y, z;
  if (std::fabs(sx) < 0.99999f) {
    x = std::asin(sx);
    y = std::atan2(R(0, 2), R(2, 2));
    z = std::atan2(R(1, 0), R(1, 1));
  } else {
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-R(2, 0), R(0, 0));
    z = 0;
  }
  return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

quat canonical(quat q) { return q.w < 0 ? -q : q; }

quat lookRotation(vec3 direction, vec3 up) {
  if (glm::length(direction) < 1e-6f) return quat(1, 0, 0, 0);
  vec3 z = glm::normalize(direction);
  vec3 x = glm::cross(up, z);
  // The direction runs along `up`, so another axis has to supply the sideways vector.
  if (glm::length(x) < 1e-6f) x = glm::cross(vec3(0, 0, -1), z);
  x = glm::normalize(x);
  vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

}  // namespace mw
