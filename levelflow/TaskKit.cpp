/*
 * Short calls through which a task's routine changes the shared percentage, holds a vehicle and
 * raises a result dialog.
 */
#include "levelflow/TaskKit.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/TimeController.h"

namespace mw::task {

int progress() { return TimeController::Percentage; }
void setProgress(int percent) { TimeController::Percentage = percent; }
// The sum is not limited: 95 plus 10 gives 105, so the caller picks steps that add up.
void addProgress(int percent) { TimeController::Percentage += percent; }

void freeze(Rigidbody& body) { body.setKinematic(true); }
void freeze(GameObject& vehicle) { freeze(vehicle.require<Rigidbody>()); }
void freeze(const Ref<GameObject>& vehicle) { freeze(vehicle.require<Rigidbody>()); }

void showSuccess() { GameDialogs::ofMainCamera(world()).Dia_Success(); }
void showFailure() { GameDialogs::ofMainCamera(world()).Dia_Failed(); }

}  // namespace mw::task
