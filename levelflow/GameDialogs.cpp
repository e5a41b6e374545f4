#include "levelflow/GameDialogs.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/settings_store.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "levelflow/AdControl.h"
#include "levelflow/LevelWin.h"
#include "levelflow/SettingsKeys.h"
#include "levelflow/TimeController.h"

namespace mw {

namespace {

// The dialogs skip an object the level does not have: a level without, say, water buttons
// must still be won when its task succeeds.
void setActive(const Ref<GameObject>& object, bool on) {
  if (GameObject* o = object.get()) o->setActive(on);
}

// Switches only the picture, so the object itself stays active. An object without an Image is
// skipped, like a missing one.
void enableImage(const Ref<GameObject>& object, bool on) {
  if (GameObject* o = object.get())
    if (auto* image = o->getComponent<Image>()) image->setEnabled(on);
}

}  // namespace

void GameDialogs::describe(ClassBuilder<GameDialogs>& c) {
  c.classState(&GameDialogs::isCar, false);
  c.classState(&GameDialogs::restartcar, false);
  c.field("success", &GameDialogs::success)
      .field("failed", &GameDialogs::failed)
      .field("timesup", &GameDialogs::timesup)
      .field("gameover", &GameDialogs::gameover)
      .field("paused", &GameDialogs::paused)
      .field("allBG", &GameDialogs::allBG)
      .field("joyStick1", &GameDialogs::joyStick1)
      .field("joyStick2", &GameDialogs::joyStick2)
      .field("gas", &GameDialogs::gas)
      .field("brake", &GameDialogs::brake)
      .field("handbrake", &GameDialogs::handbrake)
      .field("right", &GameDialogs::right)
      .field("left", &GameDialogs::left)
      .field("btnLeft", &GameDialogs::btnLeft)
      .field("btnRight", &GameDialogs::btnRight)
      .field("btnUp", &GameDialogs::btnUp)
      .field("btnFront", &GameDialogs::btnFront)
      .field("btnView", &GameDialogs::btnView)
      .field("btnOn", &GameDialogs::btnOn)
      .field("btnOff", &GameDialogs::btnOff)
      .field("btnWater", &GameDialogs::btnWater)
      .field("dailog", &GameDialogs::dailog)
      .field("tmcash", &GameDialogs::tmcash)
      .field("earned", &GameDialogs::earned)
      .field("car", &GameDialogs::car)
      .field("joystickcontrols", &GameDialogs::joystickcontrols)
      .field("loading", &GameDialogs::loading)
      .method("ShowAdd", &GameDialogs::ShowAdd)
      .method("Dia_Success", &GameDialogs::Dia_Success)
      .method("Dia_Failed", &GameDialogs::Dia_Failed)
      .method("Dia_GameOver", &GameDialogs::Dia_GameOver)
      .method("Dia_TimesUp", &GameDialogs::Dia_TimesUp)
      .method("Dia_Paused", &GameDialogs::Dia_Paused)
      .method("DisableVehControls", &GameDialogs::DisableVehControls)
      .method("Info", &GameDialogs::Info)
      .method("Cross", &GameDialogs::Cross)
      .method("Btn_Main", &GameDialogs::Btn_Main)
      .method("Btn_Restart", &GameDialogs::Btn_Restart)
      .method("Btn_Next", &GameDialogs::Btn_Next)
      .method("Btn_Resume", &GameDialogs::Btn_Resume);
}

GameDialogs& GameDialogs::ofMainCamera(World& world) {
  return world.requireTagged("MainCamera").require<GameDialogs>();
}

// ---------------------------------------------------------------- creation and frame

void GameDialogs::start() {
  isCar = true;
  world().setTimeScale(1);
  // Requested at the start so that it has the length of the level to load before showResult()
  // wants to show it.
  AdControl::RequestInterstitial();
  btn_Paused = world().findPath(kPauseButtonPath);
  if (tmcash) tmcash->text = std::to_string(world().settings().getInt(SettingsKeys::myCash));
}

void GameDialogs::update() {
  // Remembers which view button is active; if several are, the last in the list wins. While the
  // controls are hidden none of them matches, so btnView keeps its value and
  // DisableVehControls(true) brings back the same button.
  for (const Ref<GameObject>* view : {&btnLeft, &btnRight, &btnUp, &btnFront})
    if (GameObject* o = view->get(); o && o->activeSelf()) btnView = o;
  // The same bookkeeping for the on and off buttons, with btnWater as the remembered one.
  for (const Ref<GameObject>* tap : {&btnOn, &btnOff})
    if (GameObject* o = tap->get(); o && o->activeSelf()) btnWater = o;
  log("................");
  // Clears the flag that Btn_Restart() raises, so it reads true only from that press until this
  // line next runs.
  restartcar = false;
}

// ---------------------------------------------------------------- dialogs

void GameDialogs::ShowAdd() {
  AdControl::ShowInterstitial();
  setActive(btn_Paused, false);
}

void GameDialogs::showResult(Ref<GameObject>& panel) {
  // One interstitial per level end: the tasks repeat their success call while the dialog is
  // up, and an advertisement that loaded late must not cover the dialog the player is using.
  if (!levelEnded_) {
    levelEnded_ = true;
    ShowAdd();
  } else {
    // ShowAdd() also hides the pause button, so a repeated call that skips the advertisement has
    // to hide it here.
    setActive(btn_Paused, false);
  }
  TimeController::isGamePaused = true;
  setActive(panel, true);
  setActive(allBG, true);
  DisableVehControls(false);
}

void GameDialogs::Dia_Success() {
  showResult(success);
  // A level already lost is not recorded as won.
  if (failureShown_) return;
  const int level = world().scenes().activeIndex();
  SettingsStore& store = world().settings();
  const TimeController* clock = gameObject().getComponent<TimeController>();
  const int limit = clock ? clock->limitSeconds() : 0;
  const int seconds = limit > 0 ? static_cast<int>(std::ceil(clock->secondsTaken())) : 0;
  const WinRecord won = recordWin(store, level, seconds, limit);
  if (!winRecorded_) {
    const GameTime& t = world().time();
    char line[160];
    std::snprintf(line, sizeof line, "Level %d won at frame %lld, %.2f s of game time", level, t.frameCount,
                  t.time);
    log(line);
  }
  if (won.reward > 0) {
    const int cash = store.getInt(SettingsKeys::myCash);
    log("Reward " + std::to_string(won.reward) + "$ paid for level " + std::to_string(level) + ": cash " +
        std::to_string(cash) + "$");
    if (TextMesh* t = tmcash.get()) t->text = std::to_string(cash);
  }
  // The first call's reward is the one this win earned; repeated calls find it paid.
  if (Text* t = earned.get(); t && !winRecorded_) t->text = earnedText(won);
  winRecorded_ = true;
}

std::string GameDialogs::earnedText(const WinRecord& won) {
  std::string text;
  if (won.seconds > 0) text = "Time " + clockText(won.seconds) + "   Best " + clockText(won.bestSeconds) + "\n";
  text += starsText(won.stars) + "\n";
  text += won.reward > 0 ? "+" + std::to_string(won.reward) + " $" : std::string("Reward already paid");
  return text;
}

void GameDialogs::Dia_Failed() {
  // Set by all three losing dialogs and not cleared again in this object, so later success calls
  // in the same level save nothing.
  failureShown_ = true;
  showResult(failed);
}

void GameDialogs::Dia_GameOver() {
  failureShown_ = true;
  showResult(gameover);
}

void GameDialogs::Dia_TimesUp() {
  failureShown_ = true;
  showResult(timesup);
}

void GameDialogs::Dia_Paused(bool a) {
  if (a && helpShown()) {  // the pause panel takes over from the help
    setActive(dailog, false);
    helpHolds_ = false;
  }
  setActive(paused, a);
  setActive(allBG, a);
  DisableVehControls(!a);
}

// A dialog hides the panel; closing it brings back only what was on screen when it opened,
// so a resume does not bring in a part of the panel that the level has not reached yet.
void GameDialogs::DisableVehControls(bool a) {
  Ref<GameObject>* const panel[] = {&btnView, &btnWater, &joyStick1, &joyStick2};
  for (std::size_t i = 0; i < std::size(panel); ++i) {
    if (!a && !panelHidden_) shownBeforeDialog_[i] = panel[i]->get() && (*panel[i])->activeSelf();
    if (!a || !panelHidden_ || shownBeforeDialog_[i]) setActive(*panel[i], a);
  }
  panelHidden_ = !a;
  for (const Ref<GameObject>* pad : {&gas, &brake, &handbrake, &left, &right}) enableImage(*pad, a);
}

bool GameDialogs::helpShown() const {
  const GameObject* help = dailog.get();
  return help && help->activeSelf();
}

// The help holds the clock and the world while it is read, like the pause; its button, SET
// and the pause button stay usable over it. A second press on ? closes it.
void GameDialogs::Info() {
  if (helpShown()) {
    Cross();
    return;
  }
  closeSteeringModes();  // the help takes over their hold
  DisableVehControls(false);
  setActive(dailog, true);
  helpHolds_ = !TimeController::isGamePaused;
  if (helpHolds_) {
    TimeController::isGamePaused = true;
    world().setTimeScale(0);
  }
}

void GameDialogs::Cross() {
  setActive(dailog, false);
  DisableVehControls(true);
  if (helpHolds_) {
    helpHolds_ = false;
    TimeController::isGamePaused = false;
    world().setTimeScale(1);
  }
}

void GameDialogs::closeSteeringModes() {
  if (auto* clock = gameObject().getComponent<TimeController>()) clock->closeSteeringModes();
}

// ---------------------------------------------------------------- buttons

void GameDialogs::Btn_Main() { world().scenes().loadScene(0); }

void GameDialogs::Btn_Restart() {
  // The lines after this call still use this object's fields, so they rely on the current scene
  // outliving the call.
  world().scenes().loadScene(world().scenes().activeIndex());
  setActive(loading, true);
  setActive(joystickcontrols, false);
  // Static, so the flag is not lost when this object goes away with the old scene.
  restartcar = true;
}

// The last level has no next scene: the scene manager refuses the load with a log line.
void GameDialogs::Btn_Next() { world().scenes().loadScene(world().scenes().activeIndex() + 1); }

void GameDialogs::Btn_Resume() {
  // Takes back the panel, the background and the hidden controls; the paused flag and the time
  // scale are reset separately because Dia_Paused() leaves them alone.
  Dia_Paused(false);
  TimeController::isGamePaused = false;
  world().setTimeScale(1);
}

}  // namespace mw
