#include "levelflow/LevelState.h"

#include "levelflow/GameDialogs.h"
#include "levelflow/TimeController.h"

namespace mw {

void resetLevelState() {
  TimeController::isTimeOver = false;
  TimeController::isGamePaused = false;
  TimeController::controlltilt = false;
  TimeController::controllbutton = false;
  TimeController::controllsteer = false;
  TimeController::isfirsttime = true;
  TimeController::isDroping = false;
  TimeController::stoneCounter = 0;
  TimeController::Percentage = 0;
  GameDialogs::isCar = false;
  GameDialogs::restartcar = false;
}

}  // namespace mw
