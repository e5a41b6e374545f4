// The one list of every register call of the game. A game folder joins by adding its line
// here and its library in app/CMakeLists.txt.
#include "app/game_classes.h"

#include <mutex>

#include "engine/platform/facilities.h"

// MW_HAVE_GAME_<X> is set by app/CMakeLists.txt for each game library that has code.
// TODO(integration): once every folder has landed, drop the conditions.
#if MW_HAVE_GAME_LEVELFLOW && __has_include("levelflow/classes.h")
#include "levelflow/classes.h"
#define MW_LEVELFLOW 1
#endif
#if MW_HAVE_GAME_FRONTEND && __has_include("frontend/classes.h")
#include "frontend/classes.h"
#define MW_FRONTEND 1
#endif
#if MW_HAVE_GAME_DRIVING && __has_include("driving/classes.h")
#include "driving/classes.h"
#define MW_DRIVING 1
#endif
#if MW_HAVE_GAME_EARTHWORKS && __has_include("tasks/earthworks/classes.h")
#include "tasks/earthworks/classes.h"
#define MW_EARTHWORKS 1
#endif
#if MW_HAVE_GAME_BUILDING && __has_include("tasks/building/classes.h")
#include "tasks/building/classes.h"
#define MW_BUILDING 1
#endif
#if MW_HAVE_GAME_MISSIONS && __has_include("missions/classes.h")
#include "missions/classes.h"
#define MW_MISSIONS 1
#endif

namespace mw {

void registerGameClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    // physics, particles, render, UI, audio, car package
    registerEngineClasses();
#if MW_LEVELFLOW
    registerLevelflowClasses();
#endif
#if MW_FRONTEND
    registerFrontendClasses();
#endif
#if MW_DRIVING
    registerDrivingClasses();  // also registers the driving levels' bots
#endif
#if MW_EARTHWORKS
    registerEarthworksClasses();
#endif
#if MW_BUILDING
    registerBuildingClasses();
#endif
#if MW_MISSIONS
    registerMissionsClasses();
#endif
  });
}

}  // namespace mw
