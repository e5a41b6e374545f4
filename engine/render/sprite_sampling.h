#pragma once
// Sprites drawn at least as large as their texture need no mipmaps: sampling with them would
// read level 0 alone, and the software sampler's work of choosing levels can be skipped.
#include "engine/core/math.h"

namespace mw {

/// Whether the unit quad (-0.5..0.5 in local x and y) under `clipFromLocal`, with a texture
/// of `texels`, shows every texel at least a pixel wide on a screen of `pixels`, however it
/// is turned. A little margin keeps the driver's own rounding on the same side.
bool texelsAtLeastAPixel(const glm::mat4& clipFromLocal, glm::ivec2 texels, vec2 pixels);

}  // namespace mw
