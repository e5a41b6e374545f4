#include "levelflow/LevelKeys.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/TimeController.h"

namespace mw {

void LevelKeys::describe(ClassBuilder<LevelKeys>&) {}

void LevelKeys::update() {
  Input& in = Input::get();
  if (in.keyUp(Key::Escape) && world().platform() != kPlatformAndroid) escape();
  if (in.keyDown(Key::C) && !TimeController::isGamePaused) nextView();
}

// Escape does what the player could press: the pause button while it is there and pressable,
// the pause panel's resume while that panel is up, the help's Close while the help is up,
// SET's modes closed while they are up.
// Result dialogs keep their buttons.
void LevelKeys::escape() {
  GameDialogs& dialogs = gameObject().require<GameDialogs>();
  GameObject* panel = dialogs.paused.get();
  if (panel && panel->activeInHierarchy()) {
    dialogs.Btn_Resume();
    return;
  }
  if (dialogs.helpShown()) {  // the help's Close
    dialogs.Cross();
    return;
  }
  if (auto* modes = gameObject().getComponent<TimeController>(); modes && modes->steeringModesOpen()) {
    modes->closeSteeringModes();  // as SET again would
    return;
  }
  GameObject* pause = dialogs.btn_Paused.get();
  if (!pause || !pause->activeInHierarchy() || TimeController::isGamePaused) return;
  auto* box = pause->getComponent<BoxCollider>();
  if (box && !box->enabled()) return;  // held back until the level starts
  auto& clock = gameObject().require<TimeController>();
  if (!clock.isActiveAndEnabled()) return;  // the level has not started yet
  clock.pauseLevel();
}

void LevelKeys::nextView() {
  GameObject* view = gameObject().require<GameDialogs>().btnView.get();
  if (!view || !view->activeInHierarchy()) return;
  auto* button = view->getComponent<Button>();
  if (button && button->enabled() && button->interactable) button->click();
}

}  // namespace mw
