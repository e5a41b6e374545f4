// The one list of every register call of the game. A game folder joins by adding its line
// here and its library in app/CMakeLists.txt.
#include "app/game_classes.h"

#include <mutex>

#include "bots/classes.h"
#include "driving/classes.h"
#include "engine/runtime/facilities.h"
#include "frontend/classes.h"
#include "levelflow/classes.h"
#include "tasks/building/classes.h"
#include "tasks/earthworks/classes.h"

namespace mw {

void registerGameClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    registerEngineClasses();  // physics, particles, render, UI, audio, packages
    registerLevelflowClasses();
    registerFrontendClasses();
    registerDrivingClasses();
    registerEarthworksClasses();
    registerBuildingClasses();
    registerLevelBots();
  });
}

}  // namespace mw
