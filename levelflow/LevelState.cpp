/*
 * Resets class-wide fields through the class registry, which knows each declared value.
 */
#include "levelflow/LevelState.h"

#include "engine/core/class_registry.h"

namespace mw {

void resetLevelState() { ClassRegistry::instance().resetClassState(); }

}  // namespace mw
