#include "engine/render/sprite_sampling.h"

#include <cmath>

namespace mw {

bool texelsAtLeastAPixel(const glm::mat4& clipFromLocal, glm::ivec2 texels, vec2 pixels) {
  if (texels.x <= 0 || texels.y <= 0) return false;
  bool behind = false;
  auto toPixels = [&](vec2 local) {
    const vec4 c = clipFromLocal * vec4(local, 0, 1);
    if (c.w <= 0) behind = true;
    return vec2(c.x, c.y) / c.w * 0.5f * pixels;
  };
  const vec2 origin = toPixels({-0.5f, -0.5f});
  // Pixels per texel along the texture's rows and along its columns.
  const vec2 alongU = (toPixels({0.5f, -0.5f}) - origin) / static_cast<float>(texels.x);
  const vec2 alongV = (toPixels({-0.5f, 0.5f}) - origin) / static_cast<float>(texels.y);
  const float det = alongU.x * alongV.y - alongU.y * alongV.x;
  if (behind || !std::isfinite(det) || std::abs(det) < 1e-12f) return false;
  // Texels per pixel along the screen's axes (the columns of the inverse), as the sampler
  // measures them to choose a level.
  const vec2 perX = vec2(alongV.y, -alongU.y) / det, perY = vec2(-alongV.x, alongU.x) / det;
  constexpr float kMost = 0.99f;
  return glm::length(perX) <= kMost && glm::length(perY) <= kMost;
}

}  // namespace mw
