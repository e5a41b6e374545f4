#pragma once
// Registers the particle and animation component classes.
#include "engine/fx/particle_system.h"

namespace mw {
void registerFxClasses();
}  // namespace mw
