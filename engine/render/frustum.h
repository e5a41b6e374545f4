#pragma once
// What a camera can see, for skipping what it cannot before the GPU does any work on it.
#include <array>

#include "engine/core/math.h"

namespace mw {

class Frustum {
 public:
  /// The volume inside a view-projection matrix's clip space (-w <= x, y, z <= w).
  explicit Frustum(const glm::mat4& viewProjection);
  /// False only when the sphere lies wholly outside the volume.
  bool mayShow(vec3 centre, float radius) const;

 private:
  std::array<vec4, 6> planes_;  // xyz inward normal (unit), w offset
};

/// How many pixels a world length `size` at view depth `depth` spans vertically, for a
/// projection over a viewport `viewportHeight` pixels high.
float pixelsAcross(const glm::mat4& projection, float viewportHeight, float size, float depth);

}  // namespace mw
