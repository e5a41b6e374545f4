#include "engine/render/frustum.h"

#include <cmath>

namespace mw {

Frustum::Frustum(const glm::mat4& m) {
  auto row = [&m](int i) { return vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const vec4 w = row(3);
  for (int axis = 0; axis < 3; ++axis) {
    planes_[static_cast<std::size_t>(axis * 2)] = w + row(axis);
    planes_[static_cast<std::size_t>(axis * 2 + 1)] = w - row(axis);
  }
  for (vec4& p : planes_) {
    float n = glm::length(vec3(p));
    if (n > 0) p /= n;
  }
}

bool Frustum::mayShow(vec3 centre, float radius) const {
  for (const vec4& p : planes_)
    if (glm::dot(vec3(p), centre) + p.w < -radius) return false;
  return true;
}

float pixelsAcross(const glm::mat4& projection, float viewportHeight, float size, float depth) {
  // Column 2, row 3 is 1 for a perspective projection (w = depth) and 0 for an orthographic one.
  float w = projection[2][3] * depth + projection[3][3];
  if (w <= 0) return INFINITY;  // at or behind the eye: as large as it gets
  return size * std::abs(projection[1][1]) * 0.5f * viewportHeight / w;
}

}  // namespace mw
