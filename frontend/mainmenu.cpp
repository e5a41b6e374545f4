/*
 * Runs the menu by polling: each update checks the back key, then a desktop close request, then
 * the object pressed through the camera. The screen is either the menu buttons or the exit dialog,
 * and showExitConfirmation and showMenu swap the two by toggling the same objects. A press is
 * matched by object name or by reference.
 */
#include "frontend/mainmenu.h"

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/packages/ads/ads.h"
#include "levelflow/AdControl.h"
#include "frontend/AdNetwork.h"
#include "levelflow/AdNetworkID_Android.h"
#include "frontend/MenuInput.h"

namespace mw {

void mainmenu::describe(ClassBuilder<mainmenu>& c) {
  c.field("dialogexit", &mainmenu::dialogexit)
      .field("fb", &mainmenu::fb)
      .field("play", &mainmenu::play)
      .field("moreapps", &mainmenu::moreapps)
      .field("yes", &mainmenu::yes)
      .field("no", &mainmenu::no)
      .field("exitBtn", &mainmenu::exitBtn);
}

void mainmenu::start() {
  // Coming back from a paused or timed-out level leaves the time scale at 0.
  world().setTimeScale(1);
  if (world().platform() == kPlatformAndroid && exitBtn) exitBtn->setActive(false);
  if (ads::AdSdk* sdk = ads::sdk()) sdk->initialize(AdNetworkID_Android::appId);
  AdControl::RequestBanner();
  AdControl::RequestInterstitial();
}

void mainmenu::update() {
  if (backKeyReleased()) showExitConfirmation();
  // The desktop has no back key: closing the window asks first, like the exit button; a
  // second close while asking is taken as the answer.
  Input& in = Input::get();
  if (world().platform() != kPlatformAndroid && in.closeRequestedThisFrame() && !dialogexit->activeSelf()) {
    in.cancelQuit();
    showExitConfirmation();
  }

  GameObject* pressed = pressedMenuObject(gameObject(), ray, hit);
  if (!pressed) return;
  const std::string& name = pressed->name;
  log(name);
  // The next scene is relative to this one: with the menu at index 0, where Btn_Main returns to,
  // play loads scene 1.
  if (name == "play") world().scenes().loadScene(world().scenes().activeIndex() + 1);
  if (name == "moreapps" || pressed == moreapps.get()) AdNetwork::moreAppsLink();
  if (name == "feedback") AdNetwork::SendFeedbackMail();
  // pressed is not null here, so an exitBtn left unset cannot match.
  if (pressed == exitBtn.get()) showExitConfirmation();
  if (pressed == yes.get()) in.requestQuit();
  if (pressed == no.get()) {
    log("quit");
    showMenu();
  }
}

void mainmenu::showExitConfirmation() {
  dialogexit->setActive(true);
  fb->setActive(false);
  play->setActive(false);
  moreapps->setActive(false);
  if (exitBtn) exitBtn->setActive(false);
}

void mainmenu::showMenu() {
  dialogexit->setActive(false);
  fb->setActive(true);
  play->setActive(true);
  moreapps->setActive(true);
  // Android is tested again because start() hid the button there only once, and closing the dialog
  // would otherwise bring it back.
  if (exitBtn && world().platform() != kPlatformAndroid) exitBtn->setActive(true);
}

}  // namespace mw
