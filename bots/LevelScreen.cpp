/*
 * Reads the mission and success panels from the scene for the bots, each of which passes in its
 * own lookup.
 */
#include "bots/LevelScreen.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/runtime/runtime.h"
#include "levelflow/GameDialogs.h"

namespace mw {

bool successShown(World& w, ObjectLookup& find) {
  GameObject* camera = find.tagged(w, "MainCamera");
  // A missing camera, dialogs component or panel reads as not shown yet.
  auto* dialogs = camera ? camera->getComponent<GameDialogs>() : nullptr;
  return dialogs && dialogs->success && dialogs->success->activeSelf();
}

bool StartButton::stillBriefing(Runtime& rt, ObjectLookup& find) {
  GameObject* panel = find.path(rt.world(), "Mission/MD");
  if (!panel || !panel->activeInHierarchy()) return false;
  // retry_ starts at 0, so the first frame that finds the panel up presses at once.
  if (--retry_ <= 0) {
    rt.press("Mission/MD/LSB");
    retry_ = 30;
  }
  return true;
}

}  // namespace mw
