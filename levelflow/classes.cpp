#include "levelflow/classes.h"

#include "engine/core/class_registry.h"
#include "engine/packages/car/car_physics_controller.h"
#include "engine/packages/car/vehicle_follow_camera.h"
#include "engine/packages/game_hold.h"
#include "levelflow/AdControl.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/LevelStart.h"
#include "levelflow/Missions.h"
#include "levelflow/GuideArrow.h"
#include "levelflow/HintWhileActive.h"
#include "levelflow/LevelKeys.h"
#include "levelflow/ProgressCount.h"
#include "levelflow/ProgressPop.h"
#include "levelflow/SoundSwitch.h"
#include "levelflow/StepHint.h"
#include "levelflow/TimeController.h"
#include "levelflow/TouchText.h"
#include "levelflow/calculateTime.h"

namespace mw {

void registerLevelflowClasses() {
  auto& registry = ClassRegistry::instance();
  registry.add<TimeController>();
  registry.add<GameDialogs>();
  registry.add<LevelStart>();
  registry.add<Missions>();
  registry.add<calculateTime>();
  registry.add<TouchText>();
  registry.add<GuideArrow>();
  registry.add<LevelKeys>();
  registry.add<ProgressPop>();
  registry.add<ProgressCount>();
  registry.add<StepHint>();
  registry.add<HintWhileActive>();
  registry.add<SoundSwitch>();
  registry.addClassState("AdControl", [] {
    // Dropped, not destroyed: the ads belong to a world that may be gone.
    AdControl::interstitial.reset();
    AdControl::bannerView.reset();
  });
  // The car package's follow camera takes the restart hand-over from the level state.
  VehicleFollowCamera::restartFlag = &GameDialogs::restartcar;
  // Its vehicle controller takes the clock's control-mode requests; the packages' controls
  // are held while the level is paused or over.
  CarPhysicsController::controlRequests = &TimeController::consumeControlRequests;
  gameHoldsControls = [] { return TimeController::isGamePaused || TimeController::isTimeOver; };
}

}  // namespace mw
