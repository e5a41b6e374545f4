#pragma once
#include "engine/core/math.h"

namespace mw {

/// Where a slab slides into the craft machine, in its bundle's local space.
inline constexpr vec3 kSlabTarget{-4.39f, -14.28006f, 4.16f};

}  // namespace mw
