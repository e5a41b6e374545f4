/*
 * Runs the excavator's loading, from the joystick press to the handover to the dumper. A press
 * flips status, plays the load clip, counts the load and starts SwitchVehicle, which waits for the
 * clip's length. Meanwhile update() swings the body out and back through status and yamount, and
 * shows the sand in the dumper at the turning point. When the wait ends, SwitchVehicle either
 * calls ChangeCar() or asks for another load. isJoyStickPressed blocks new presses for that whole
 * time.
 */
#include "driving/excavatormovement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "driving/VehicleController.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/value.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/input/input.h"
#include "engine/render/renderers.h"
#include "levelflow/StepHint.h"

namespace mw {

namespace {

constexpr float kSwingStep = 0.005f;     // degrees per frame, added each frame
constexpr float kSwingTop = 0.7f;
constexpr double kSwingOutEnds = 0.69;   // compared in double precision
constexpr float kGrowthPerLoad = 0.5f;

}  // namespace

void excavatormovement::describe(ClassBuilder<excavatormovement>& c) {
  c.field("pictimeCal", &excavatormovement::pictimeCal)
      .field("hcamera", &excavatormovement::hcamera)
      .field("joystick", &excavatormovement::joystick)
      .field("joyForward", &excavatormovement::joyForward)
      .field("joyReverse", &excavatormovement::joyReverse)
      .field("excavatorbody", &excavatormovement::excavatorbody)
      .field("excavatorinsand", &excavatormovement::excavatorinsand)
      .field("sandindumper", &excavatormovement::sandindumper)
      .field("sandpar", &excavatormovement::sandpar)
      .field("fillAgainText", &excavatormovement::fillAgainText)
      .field("dumperArrow", &excavatormovement::dumperArrow)
      .field("loadingHint", &excavatormovement::loadingHint)
      .routine("SwitchVehicle", &excavatormovement::SwitchVehicle);
}

const std::vector<int>& excavatormovement::defaultLoadsPerLevel() {
  static const std::vector<int> loads = {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  return loads;
}

// With a table of {0, 0, 2}, level 2 needs two loads, while level 3 or -1 falls outside and needs
// one.
int excavatormovement::loadsFor(const std::vector<int>& table, int level) {
  if (level >= 0 && static_cast<std::size_t>(level) < table.size()) return table[static_cast<std::size_t>(level)];
  return 1;
}

// ---------------------------------------------------------------- creation

void excavatormovement::start() {
  if (GameObject* particles = sandpar.get()) particles->setActive(false);
  const int level = world().scenes().activeIndex();
  howManyTimesPick = loadsFor(pictimeCal, level);
  // A scene table too short for its level is a scene error; the level still plays.
  if (level < 0 || static_cast<std::size_t>(level) >= pictimeCal.size())
    log("excavatormovement: pictimeCal has " + std::to_string(pictimeCal.size()) + " entries, none for level " +
        std::to_string(level) + "; one load on '" + gameObject().path() + "'");
  // Remembered so that each press can put the text back in this place.
  fillAgainTextPos = fillAgainText->transform().localPosition();
  yamount = 0;
  isjoystickup = true;
  dumped = false;
}

// ---------------------------------------------------------------- frame

void excavatormovement::update() {
  if (status) {
    if (yamount <= kSwingTop) swing();
  } else {
    swingBack();
  }
  takeJoystickPress();
  tellLoading();
}

// The swing is counted in frames: it speeds up each frame until it turns back.
void excavatormovement::swing() {
  excavatorinsand->setActive(true);
  // yamount is the turn for this frame, not the total angle. Growing by 0.005 a frame, it passes
  // 0.69 after about 138 frames, by which time the body has turned roughly 48 degrees.
  yamount += kSwingStep;
  if (static_cast<double>(yamount) > kSwingOutEnds) {
    // Counter went up at the press, so the pile grows from the second load on; the first load only
    // makes it visible below. dumped limits the growth to once per load, until SwitchVehicle
    // clears it.
    if (Counter >= 2 && !dumped) {
      Transform& sand = sandindumper->transform();
      vec3 s = sand.localScale();
      sand.setLocalScale({s.x, s.y + kGrowthPerLoad, s.z});
      dumped = true;
    }
    log(formatFloat(yamount));
    status = false;
    excavatorinsand->setActive(false);
    sandindumper->setActive(true);
  }
  excavatorbody->transform().rotate({0, yamount, 0});
  // The turning frame also takes the first step back.
  if (!status) swingBack();
}

void excavatormovement::swingBack() {
  // Below zero means at rest. Zero itself still takes a step, so the swing ends just under it.
  if (yamount < 0) return;
  yamount -= kSwingStep;
  excavatorbody->transform().rotate({0, -yamount, 0});
}

void excavatormovement::takeJoystickPress() {
  Input& in = Input::get();
  // The ray is cast every frame, but only a fresh press on the joystick, with no load running,
  // gets past the checks below.
  ray = hcamera->screenPointToRay(in.pointerPosition());
  hit = RaycastHit{};
  if (!Physics::raycast(ray.origin, ray.direction, hit)) return;
  GameObject* pressed = hit.gameObject();
  if (!in.pointerPressed() || pressed != joystick.get() || isJoyStickPressed) return;

  fillAgainText->transform().setLocalPosition(fillAgainTextPos);
  fillAgainText->setActive(false);
  log("new " + pressed->name);
  status = !status;
  joystick.require<SpriteRenderer>().sprite = joyReverse;
  isJoyStickPressed = true;
  isjoystickup = !isjoystickup;
  auto& clip = gameObject().require<Animation>();
  clip.play(kLoadClip);
  ++Counter;
  // The same clip length sets the countdown and the routine's wait, so both end together.
  loadingEnds_ = gameTime().time + clip.clipLength(kLoadClip);
  tellLoading();
  startRoutine("SwitchVehicle", Arg(clip.clipLength(kLoadClip)));
}

// ---------------------------------------------------------------- routines

Routine excavatormovement::SwitchVehicle(float t) {
  co_await wait(t);
  isJoyStickPressed = false;
  // Negative marks that no load is running, which makes tellLoading() clear the line.
  loadingEnds_ = -1;
  tellLoading();
  joystick.require<SpriteRenderer>().sprite = joyForward;
  // Counter holds all loads so far, not just this one: with howManyTimesPick at 2, the first wait
  // ends in the fill-again text and the second in the handover.
  if (howManyTimesPick == Counter) {
    dumperArrow->setActive(true);
    joystick->setActive(false);
    VehicleController::ofMainCamera(world()).ChangeCar();
    log("Car Change");
    dumped = true;
  } else {
    fillAgainText->setActive(true);
    dumped = false;
  }
}

// The step-hint line says what the excavator is doing while the player waits for it, and
// for how long: without the count a player took the wait for a stuck level.
void excavatormovement::tellLoading() {
  // Rounded up, so 2.3 seconds left reads 3. The floor of 1 keeps the line from showing 0 if the
  // end time passes before SwitchVehicle resumes.
  const int seconds = loadingEnds_ < 0 ? -1 : std::max(1, static_cast<int>(std::ceil(loadingEnds_ - gameTime().time)));
  // This is called every frame, so the text is sent only when the whole second changes.
  if (seconds == secondsTold_) return;
  secondsTold_ = seconds;
  StepHint::say(*this, seconds < 0 ? std::string() : loadingHint + ": " + std::to_string(seconds) + " s");
}

}  // namespace mw
