#include "tasks/earthworks/stoneRemover.h"

#include "engine/physics/physics.h"
#include "levelflow/TaskKit.h"
#include "levelflow/TimeController.h"

namespace mw {

void stoneRemover::describe(ClassBuilder<stoneRemover>&) {}

void stoneRemover::onTriggerEnter(Collider& other) {
  if (other.gameObject().name != "desCube") return;
  setEnabled(false);  // contacts skip a switched-off behaviour: the stone counts once
  ++TimeController::stoneCounter;
  task::addProgress(kProgressPerStone);
}

}  // namespace mw
