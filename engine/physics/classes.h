#pragma once
// Registers the physics component classes (bodies, colliders, wheels, character controller).
#include "engine/physics/physics.h"

namespace mw {
void registerPhysicsClasses();
}  // namespace mw
