/*
 * Adds the earthworks behaviours to the shared class registry in one call, so a caller needs this
 * function alone and none of the behaviours' own headers.
 */
#include "tasks/earthworks/classes.h"

#include "engine/core/class_registry.h"
#include "tasks/earthworks/Bullet.h"
#include "tasks/earthworks/DelItSelf.h"
#include "tasks/earthworks/TipSpot.h"
#include "tasks/earthworks/animateIncations.h"
#include "tasks/earthworks/detectCollision.h"
#include "tasks/earthworks/enem.h"
#include "tasks/earthworks/fillSand.h"
#include "tasks/earthworks/smoothConcrete.h"
#include "tasks/earthworks/smoothSand.h"
#include "tasks/earthworks/stoneRemover.h"
#include "tasks/earthworks/targetflow.h"
#include "tasks/earthworks/wetSand.h"

namespace mw {

// A new behaviour of this group needs both its header included above and its own `add` line here.
void registerEarthworksClasses() {
  auto& registry = ClassRegistry::instance();
  registry.add<smoothSand>();
  registry.add<wetSand>();
  registry.add<fillSand>();
  registry.add<detectCollision>();
  registry.add<smoothConcrete>();
  registry.add<animateIncations>();
  registry.add<stoneRemover>();
  registry.add<Bullet>();
  registry.add<enem>();
  registry.add<DelItSelf>();
  registry.add<targetflow>();
  registry.add<TipSpot>();
}

}  // namespace mw
