/*
 * Runs a level's countdown, its HUD presses, its camera views and the dumper's tipping. Each frame
 * the update shows the progress, casts a ray from the pointer to find the pressed button, then
 * counts the time down and raises the time-up dialog when it runs out. Pausing and the
 * steering-mode buttons both stop the world through the time scale and the shared paused flag, so
 * which of them holds it decides who may let it go. A chosen steering mode is left as a static
 * request until consumeControlRequests picks it up. Longer sequences run as routines.
 */
#include "levelflow/TimeController.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

#include "engine/core/class_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/packages/car/vehicle_follow_camera.h"
#include "engine/ui/ui.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/TaskKit.h"

namespace mw {

void TimeController::describe(ClassBuilder<TimeController>& c) {
  // These statics outlive a scene load. The values here are the ones resetLevelState restores,
  // while start sets the same values again for each level.
  c.classState(&TimeController::isTimeOver, false);
  c.classState(&TimeController::isGamePaused, false);
  c.classState(&TimeController::controlltilt, false);
  c.classState(&TimeController::controllbutton, false);
  c.classState(&TimeController::controllsteer, false);
  c.classState(&TimeController::isfirsttime, true);
  c.classState(&TimeController::isDroping, false);
  c.classState(&TimeController::stoneCounter, 0);
  c.classState(&TimeController::Percentage, 0);
  c.field("timeTM", &TimeController::timeTM)
      .field("percentage", &TimeController::percentage)
      .field("timeToCompleteLevels", &TimeController::timeToCompleteLevels)
      .field("timeToCompleteLevel", &TimeController::timeToCompleteLevel)
      .field("cash", &TimeController::cash)
      .field("Car", &TimeController::Car)
      .field("cam", &TimeController::cam)
      .field("buttonPaused", &TimeController::buttonPaused)
      .field("settings", &TimeController::settings)
      .field("cartilt", &TimeController::cartilt)
      .field("carsteer", &TimeController::carsteer)
      .field("carbutton", &TimeController::carbutton)
      .field("gas", &TimeController::gas)
      .field("brake", &TimeController::brake)
      .field("handbrake", &TimeController::handbrake)
      .field("left", &TimeController::left)
      .field("right", &TimeController::right)
      .field("carCam", &TimeController::carCam)
      .field("leftCube", &TimeController::leftCube)
      .field("rightCube", &TimeController::rightCube)
      .field("upCube", &TimeController::upCube)
      .field("btnLeft", &TimeController::btnLeft)
      .field("btnRight", &TimeController::btnRight)
      .field("btnUp", &TimeController::btnUp)
      .field("btnFront", &TimeController::btnFront)
      .field("btnOn", &TimeController::btnOn)
      .field("btnOff", &TimeController::btnOff)
      .field("water", &TimeController::water)
      .field("DumperBack", &TimeController::DumperBack)
      .field("dumperDoor", &TimeController::dumperDoor)
      .field("conRoadParticle", &TimeController::conRoadParticle)
      .method("leftView", &TimeController::leftView)
      .method("rightView", &TimeController::rightView)
      .method("upView", &TimeController::upView)
      .method("frontView", &TimeController::frontView)
      .method("onWater", &TimeController::onWater)
      .method("offWater", &TimeController::offWater)
      .method("dropMud", &TimeController::dropMud)
      .routine("dumperAnimation", &TimeController::dumperAnimation)
      .routine("closeAnimation", &TimeController::closeAnimation)
      .routine("levelComplete", &TimeController::levelComplete)
      .routine("buttons", &TimeController::buttons);
}

const std::vector<int>& TimeController::defaultTimeToCompleteLevels() {
  static const std::vector<int> limits = {150, 0,   500, 300, 350, 350, 300, 500, 350, 350, 300, 300,
                                          300, 300, 350, 350, 350, 200, 200, 200, 200, 200, 220};
  return limits;
}

// The table begins at level 3 and its 15 texts reach level 17: level 5 reads entry 2, "800$".
// Other levels give nullptr, which callers must check.
const char* TimeController::cashText(int level) {
  static const char* const texts[] = {"100$",  "500$",  "800$",  "1200$", "1600$", "1800$", "2000$", "2200$",
                                      "2600$", "2800$", "3000$", "3100$", "3200$", "3300$", "3400$"};
  constexpr int first = 3;
  constexpr int last = first + static_cast<int>(std::size(texts)) - 1;
  return level >= first && level <= last ? texts[level - first] : nullptr;
}

// The amount paid is read from the text shown, so the two cannot differ. atoi stops at the dollar
// sign: "1200$" gives 1200. A level without a text pays 0.
int TimeController::reward(int level) {
  const char* text = cashText(level);
  return text ? std::atoi(text) : 0;
}

int TimeController::levelNumber() const { return world().scenes().activeIndex(); }

// Looks for the limit in the scene's array, then in the defaults, then in the scene's single
// value. With an empty array, level 4 gets 350 s from the defaults, and level 30, past their end,
// gets sceneLimit_.
int TimeController::timeLimit(int level, bool report) {
  if (level >= 0 && static_cast<std::size_t>(level) < timeToCompleteLevels.size())
    return timeToCompleteLevels[static_cast<std::size_t>(level)];
  // A scene array too short for its level is a scene error; the level still starts.
  const auto& defaults = defaultTimeToCompleteLevels();
  const bool haveDefault = level >= 0 && static_cast<std::size_t>(level) < defaults.size();
  // Outside the defaults too (a scene loaded outside the build list): the scene's own value.
  const int limit = haveDefault ? defaults[static_cast<std::size_t>(level)] : sceneLimit_;
  // Logged once per controller. The update asks for the limit every frame with report off, so that
  // it does not log.
  if (report && !reportedShortLimits_) {
    reportedShortLimits_ = true;
    log("TimeController: timeToCompleteLevels has " + std::to_string(timeToCompleteLevels.size()) +
        " entries, none for level " + std::to_string(level) + "; using " + std::to_string(limit) + " s on '" +
        gameObject().path() + "'");
  }
  return limit;
}

// ---------------------------------------------------------------- level start

// The class-wide progress outlives a scene load (Restart, Next); the card behind the
// briefing counts from it before START runs the clock, and shows the reward at stake.
void TimeController::awake() {
  Percentage = 0;
  const char* text = cashText(levelNumber());
  if (TextMesh* c = cash.get(); c && text) c->text = text;
}

void TimeController::start() {
  isfirsttime = true;
  stoneCounter = 0;
  Percentage = 0;
  controlltilt = false;
  controllbutton = false;
  controllsteer = false;
  // Must be saved before the next line overwrites timeToCompleteLevel, since timeLimit may fall
  // back on it. The cap at 1e6 keeps the conversion to int in range.
  sceneLimit_ = timeToCompleteLevel > 0 ? static_cast<int>(std::min(timeToCompleteLevel, 1e6f)) : 0;
  timeToCompleteLevel = static_cast<float>(timeLimit(levelNumber(), true));
  limitSeconds_ = static_cast<int>(timeToCompleteLevel);
  // A level left while paused or out of time would otherwise hand that state on to the next one.
  isTimeOver = false;
  isGamePaused = false;
  isDroping = false;
  for (const Ref<GameObject>* pad : {&gas, &brake, &handbrake, &left, &right}) pad->require<Image>().setEnabled(true);
}

// ---------------------------------------------------------------- frame step

void TimeController::update() {
  const int level = levelNumber();
  log("StoneCounter = " + std::to_string(stoneCounter));
  percentage->text = std::to_string(Percentage) + "%";

  // The counter goes back to 0 at once, so the following frames do not start the completion
  // routine again during its wait.
  if (stoneCounter >= 10) {
    task::freeze(Car);
    stoneCounter = 0;
    startRoutine(levelComplete(), "levelComplete");
  }

  if (const char* text = cashText(level)) cash->text = text;

  Input& in = Input::get();
  if (in.keyUp(Key::Escape) && world().platform() == kPlatformAndroid) world().scenes().loadScene(0);

  ray = cam->screenPointToRay(in.pointerPosition());
  if (in.pointerPressed() &&
      Physics::raycast(ray.origin, ray.direction, hit, Physics::kInfinity, kAllLayers)) {
    // Buttons are recognised by object identity: the ray must hit the collider of the very object
    // the field refers to.
    GameObject* pressed = hit.gameObject();
    // A button of the HUD pressed over the help closes it, then does its job.
    if (auto* dialogs = gameObject().getComponent<GameDialogs>(); dialogs && isHudButton(pressed) && dialogs->helpShown())
      dialogs->Cross();
    if (pressed == buttonPaused.get()) pauseLevel();
    if (pressed == settings.get()) {
      if (modesOpen_)
        closeSteeringModes();
      else
        openSteeringModes();
    }
    if (pressed == carbutton.get()) {
      // Only a request is left here; the steering itself changes in consumeControlRequests.
      // Closing the modes also ends their hold on the clock.
      controllbutton = true;
      log("carbutton");
      closeSteeringModes();
    }
    if (pressed == cartilt.get()) {
      controlltilt = true;
      log("tilt");
      closeSteeringModes();
    }
    if (pressed == carsteer.get()) {
      controllsteer = true;
      log("steering");
      closeSteeringModes();
    }
  }

  float t = timeToCompleteLevel;
  // The countdown stops once it has gone below zero, so the time left stays just under 0 after
  // expiry. A pause stops it through the flag, whatever the time scale is.
  if (t >= 0 && !isGamePaused) {
    t -= gameTime().deltaTime;
    timeToCompleteLevel = t;
  }
  // isTimeOver lets the dialog open once, although the time stays negative in later frames.
  if (t < 0 && !isTimeOver) {
    GameDialogs::ofMainCamera(world()).Dia_TimesUp();
    isTimeOver = true;
    world().setTimeScale(0);
  }
  // The cast truncates toward zero: the last second and the moment after expiry both read 0.
  timeTM->text = std::to_string(static_cast<int>(timeToCompleteLevel)) + " / " + std::to_string(timeLimit(level, false));
}

void TimeController::pauseLevel() {
  // Has to come before the pause is set: closing the modes may clear isGamePaused and put the time
  // scale back to 1, which would undo a pause made earlier.
  closeSteeringModes();  // the pause takes over their hold
  gameObject().require<GameDialogs>().Dia_Paused(true);
  isGamePaused = true;
  world().setTimeScale(0);
}

bool TimeController::isHudButton(const GameObject* pressed) const {
  // The null test matters because an unset button reference would otherwise match a null object.
  for (const Ref<GameObject>* b : {&buttonPaused, &settings, &carbutton, &cartilt, &carsteer})
    if (pressed && pressed == b->get()) return true;
  return false;
}

void TimeController::hideControlModeButtons() {
  cartilt->setActive(false);
  carsteer->setActive(false);
  carbutton->setActive(false);
}

// Pressed on the pause panel, the modes take its place and its hold: the panel would cover them.
void TimeController::openSteeringModes() {
  GameDialogs& dialogs = ownDialogs();
  // Must be read before the panel is closed on the next line.
  const bool fromPause = dialogs.paused && dialogs.paused->activeSelf();
  if (fromPause) dialogs.Dia_Paused(false);
  modesOpen_ = true;
  // The modes take the hold when the game was running or when they replace the pause panel. If
  // something else had paused it, they leave the hold alone, and closing them does not restart the
  // clock.
  modesHold_ = fromPause || !isGamePaused;
  if (modesHold_) {
    isGamePaused = true;
    world().setTimeScale(0);
  }
  // The handle is kept so that closing can stop the routine before it has shown every button.
  modesRoutine_ = startRoutine(buttons(), "buttons");
}

void TimeController::closeSteeringModes() {
  // If the modes are closed 0.15 s after opening, one button is showing and two are still due;
  // without this stop they would appear after the hiding below.
  if (modesOpen_) stopRoutine(modesRoutine_);
  modesOpen_ = false;
  hideControlModeButtons();
  // Time runs again only if the modes held it. The flag is cleared first, so a second call changes
  // nothing here. The call is harmless with the modes closed, as pauseLevel may make it.
  if (modesHold_) {
    modesHold_ = false;
    isGamePaused = false;
    world().setTimeScale(1);
  }
}

// ---------------------------------------------------------------- routines

Routine TimeController::levelComplete() {
  // This wait is in world time, unlike the ones in buttons.
  co_await wait(0.3f);
  task::showSuccess();
}

// In real time: the world holds while the modes are up.
Routine TimeController::buttons() {
  // The buttons appear one after another, 0.1, 0.2 and 0.3 s after the press.
  co_await waitReal(0.1f);
  cartilt->setActive(true);
  co_await waitReal(0.1f);
  carsteer->setActive(true);
  co_await waitReal(0.1f);
  carbutton->setActive(true);
}

// ---------------------------------------------------------------- camera views

void TimeController::leftView() {
  log("Left Cube is the Target now...");
  btnLeft->setActive(false);
  btnRight->setActive(true);
  pointCamera(21, 10, leftCube);
}

void TimeController::rightView() {
  log("Right Cube is the Target now...");
  btnRight->setActive(false);
  btnUp->setActive(true);
  pointCamera(21, 10, rightCube);
}

void TimeController::upView() {
  log("Up Cube is the Target now...");
  btnUp->setActive(false);
  btnFront->setActive(true);
  // A level frames its top view with camera settings on the up cube: its field in the clear
  // of the HUD.
  const auto* own = upCube->getComponent<VehicleCameraSettings>();
  // Without settings on the up cube the camera stands 16 away and 32.5 high.
  pointCamera(own ? own->distance : 16, own ? own->height : 32.5f, upCube);
}

void TimeController::frontView() {
  log("Front Cube is the Target now...");
  btnFront->setActive(false);
  btnLeft->setActive(true);
  // Unlike the top view, this one has no fallback values: the vehicle must carry camera settings.
  auto& own = Car.require<VehicleCameraSettings>();
  pointCamera(own.distance, own.height, Car);
}

// Target and rigid body change together, so the camera does not follow one object with the body of
// another. Every target therefore needs a Rigidbody, the view cubes included.
void TimeController::pointCamera(float distance, float height, const Ref<GameObject>& target) {
  auto& follow = carCam.require<VehicleFollowCamera>();
  follow.distance = distance;
  follow.height = height;
  follow.target = target.get();
  follow.targetRigidbody = &target.require<Rigidbody>();
}

// ---------------------------------------------------------------- water

void TimeController::onWater() {
  btnOn->setActive(false);
  btnOff->setActive(true);
  water->setActive(true);
}

void TimeController::offWater() {
  btnOn->setActive(true);
  btnOff->setActive(false);
  water->setActive(false);
}

// ---------------------------------------------------------------- dumper

// Whether the dumper is tipped is read once, when pressed: a second press while it is still
// tipping tips it again.
void TimeController::dropMud() {
  if (isDroping) {
    // The joystick is hidden for the length of the movement; the routine shows it again as its
    // last step.
    ownDialogs().joyStick1->setActive(false);
    startRoutine(closeAnimation(), "closeAnimation");
  } else {
    startRoutine(dumperAnimation(), "dumperAnimation");
    ownDialogs().joyStick1->setActive(false);
  }
}

namespace {
// The angles are in the part's local space, so the movement is the same whichever way the dumper
// faces.
void turnOver5s(GameObject& part, vec3 euler) { startTween(part, rotateTo(euler).time(5).inLocalSpace()); }
}  // namespace

// The dumper stands still while its body turns: driving is held from the press until the
// body is up (or, closing, back down).
void TimeController::holdDumper(bool hold) { sendMessage(Car.get(), "Pause", Arg(hold)); }

Routine TimeController::dumperAnimation() {
  holdDumper(true);
  co_await wait(0);
  // The body starts first, the door 1.5 s later and the particles 3 s after the body.
  turnOver5s(*DumperBack, {-32, 0, 0});
  co_await wait(1.5f);
  turnOver5s(*dumperDoor, {-80, 0, 0});
  co_await wait(1.5f);
  conRoadParticle->setActive(true);
  co_await wait(0.5f);
  // Set near the end, so a press from here on closes the dumper instead of tipping it.
  isDroping = true;
  holdDumper(false);
  ownDialogs().joyStick1->setActive(true);
}

Routine TimeController::closeAnimation() {
  holdDumper(true);
  co_await wait(0);
  // Closing runs in the opposite order: the particles stop, the door turns back, and the body
  // follows 1.5 s later.
  conRoadParticle->setActive(false);
  turnOver5s(*dumperDoor, vec3(0));
  co_await wait(1.5f);
  turnOver5s(*DumperBack, vec3(0));
  co_await wait(2);
  isDroping = false;
  holdDumper(false);
  ownDialogs().joyStick1->setActive(true);
}

// The dialogs on this same object, not those looked up through the main camera.
GameDialogs& TimeController::ownDialogs() const { return gameObject().require<GameDialogs>(); }

// ---------------------------------------------------------------- control-mode requests

void TimeController::consumeControlRequests(bool& steerByAccelerometer, bool& steerByWheel) {
  if (controlltilt) {
    log("tilt");
    if (steerByAccelerometer) {
      log("sdsd");
    } else {
      steerByAccelerometer = true;
      steerByWheel = false;
    }
    controlltilt = false;
  }
  if (controllbutton) {
    log("button");
    steerByAccelerometer = false;
    log("sdsd");
    steerByWheel = false;
    controllbutton = false;
  }
  if (controllsteer) {
    log("steer");
    if (!steerByWheel) {
      steerByWheel = true;
      steerByAccelerometer = false;
    }
    controllsteer = false;
  }
}

}  // namespace mw
