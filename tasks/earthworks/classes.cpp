#include "tasks/earthworks/classes.h"

#include "engine/core/class_registry.h"
#include "tasks/earthworks/smoothSand.h"

namespace mw {

void registerEarthworksClasses() { ClassRegistry::instance().add<smoothSand>(); }

}  // namespace mw
