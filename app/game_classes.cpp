#include "app/game_classes.h"

#include <mutex>

#include "engine/runtime/facilities.h"

namespace mw {

// Written by the build from the game folders that are declared (cmake/Marlowick.cmake).
void registerGameFolders();

void registerGameClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    registerEngineClasses();  // physics, particles, render, UI, audio, packages
    registerGameFolders();
  });
}

}  // namespace mw
