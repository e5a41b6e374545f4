/*
 * Casts fingers, or the mouse on a desktop, through hcamera onto the pads in the scene and turns
 * what they hit, along with the desktop keys, into wheel torques. The input paths set the shared
 * gas and brake flags and the gear; update then derives the torques, gas winning when both flags
 * are set. Those flags outlast the frame, so a pedal stays down until something clears it, while
 * touchDown is worked out anew each frame and moves the engine pitch. start must come first, as it
 * sets the platform, gear, wheel ratio and engine sound that update relies on.
 */
#include "driving/CarController.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/renderers.h"
#include "engine/ui/ui.h"
#include "levelflow/SettingsKeys.h"
#include "levelflow/TimeController.h"

namespace mw {

bool CarController::apply_gas = false;
bool CarController::apply_brakes = false;
bool CarController::touchDown = false;

namespace {
constexpr int kPlatformIPhone = 8;
constexpr int kPlatformEditor = 0;
constexpr float kDefaultSteerLimit = SettingsKeys::kDefaultSteer;
constexpr float kFullWheelTurn = 270;
constexpr float kMostSteer = 60;

bool isDesktop(int platform) { return platform == kPlatformEditor || platform == kPlatformDesktop; }

}  // namespace

void CarController::describe(ClassBuilder<CarController>& c) {
  c.classState(&CarController::apply_gas, false);
  c.classState(&CarController::apply_brakes, false);
  c.classState(&CarController::touchDown, false);
  c.field("wheels", &CarController::wheels)
      .field("frdisks", &CarController::frdisks)
      .field("tyre", &CarController::tyre)
      .field("Center_of_Mass", &CarController::Center_of_Mass)
      .field("Center_of_Mass_Break", &CarController::Center_of_Mass_Break)
      .field("enginePower", &CarController::enginePower, Range::atLeast(0))
      .field("GasPad", &CarController::GasPad)
      .field("BreakPad", &CarController::BreakPad)
      .field("GearPad", &CarController::GearPad)
      .field("joystick", &CarController::joystick)
      .field("hornButton", &CarController::hornButton)
      .field("cameraS", &CarController::cameraS)
      .field("inerCam", &CarController::inerCam)
      .field("gearForward", &CarController::gearForward, Names::Image)
      .field("gearReverse", &CarController::gearReverse, Names::Image)
      .field("joyForward", &CarController::joyForward, Names::Image)
      .field("joyReverse", &CarController::joyReverse, Names::Image)
      .field("hcamera", &CarController::hcamera)
      .field("sound_carIdle", &CarController::sound_carIdle, Names::Sound)
      .field("sound_raceUp", &CarController::sound_raceUp, Names::Sound)
      .field("hornSound", &CarController::hornSound, Names::Sound)
      .field("isGameHasMoreTires", &CarController::isGameHasMoreTires)
      .field("StartTheCar", &CarController::StartTheCar)
      .field("EngineStart", &CarController::EngineStart)
      // A full lock past this folds the wheel under the vehicle.
      .field("maxSteer", &CarController::maxSteer, Range{0, kMostSteer})
      .method("Default", &CarController::Default)
      .method("ApplyBreaks", &CarController::ApplyBreaks)
      .method("Pause", &CarController::Pause)
      .method("SetGameOverWithCrash", &CarController::SetGameOverWithCrash)
      .method("isGameStarted", &CarController::isGameStarted)
      .method("stopAllSounds", &CarController::stopAllSounds)
      .method("SoundStop", &CarController::SoundStop)
      .method("SoundPlayOneTime", &CarController::SoundPlayOneTime)
      .method("RotateTyres", &CarController::RotateTyres);
}

float CarController::steerLimitFrom(int stored, bool present, float vehicleLimit) {
  // A zero would divide by zero and a negative value would steer backwards.
  if (present && stored > 0) return static_cast<float>(stored);
  return vehicleLimit > 0 ? vehicleLimit : kDefaultSteerLimit;
}

// ---- creation ----

void CarController::start() {
  isGameStart = true;
  camS = false;
  Rigidbody& rb = body();
  rb.interpolate = true;
  rb.setCenterOfMass(Center_of_Mass);

  isForwardGear = true;
  isjoystickup = true;
  apply_gas = false;
  apply_brakes = false;

  platform = world().platform();

  placePad(GasPad, 70);
  placePad(BreakPad, 180);
  placePad(GearPad, 100);

  SettingsStore& store = world().settings();
  // Degrees of the steering wheel for one degree of the road wheels: with nothing stored and a
  // maxSteer of 45 this is 270 / 45 = 6, so the wheel reaches full lock at 270 degrees.
  divider = kFullWheelTurn /
            steerLimitFrom(store.getInt(SettingsKeys::steer), store.hasKey(SettingsKeys::steer), maxSteer);
  isFourWheelDrive = store.getInt(SettingsKeys::fourwheeldrive) == 1;

  auto* idle = gameObject().addComponent<AudioSource>();
  idle->clip = sound_carIdle;
  idle->playOnAwake = false;
  idle->volume = 1;
  idle->loop = true;
  idle->playDelayed(2);
  carIdle_audio = idle;

  auto* raceUp = gameObject().addComponent<AudioSource>();
  raceUp->clip = sound_raceUp;
  raceUp->playOnAwake = false;
  raceUp->pitch = 0;
  raceUp_audio = raceUp;
}

void CarController::placePad(const Ref<GameObject>& pad, float referenceX) {
  Transform& t = pad->transform();
  vec3 screen = hcamera->worldToScreenPoint(t.position());
  // Keeps the pad at the same share of the width from the right edge, whatever the screen: on one
  // twice the reference width, a referenceX of 70 lands 140 pixels in. Height and depth stay as
  // the scene has them.
  screen.x = static_cast<float>(world().screenWidth()) - referenceX / kReferenceWidth * static_cast<float>(world().screenWidth());
  t.setPosition(hcamera->screenToWorldPoint(screen));
}

// ---- each frame ----

void CarController::update() {
  // Comes before the early return, so the tyres of a vehicle still rolling keep turning while it
  // is paused or the game is over.
  RotateTyres();
  if (isPaused || isGameOver || !isGameStart || TimeController::isTimeOver || TimeController::isGamePaused) return;

  // Put back each frame, so the braking centre of mass set further down lasts only while the brake
  // is on.
  body().setCenterOfMass(Center_of_Mass);
  GasPad->transform().setLocalEulerAngles(vec3(0));
  BreakPad->transform().setLocalEulerAngles(vec3(0));

  power = 0;
  brake = 0;

  Input& in = Input::get();
  // A finger lifted away from the pads sends no Ended phase over them, so with no finger left both
  // pedals are let go here.
  if (in.touchCount() == 0 && (platform == kPlatformAndroid || platform == kPlatformIPhone)) {
    apply_brakes = false;
    apply_gas = false;
  }
  touchDown = false;

  if (isDesktop(platform)) mousePath();
  else touchPath();

  if (apply_gas) {
    GasPad->transform().setLocalEulerAngles(vec3(30, 0, 0));
    // The gear only sets the sign: with an enginePower of 1000 the motor torque becomes 600
    // forward or -600 in reverse.
    power = isForwardGear ? 0.6f : -0.6f;
  } else if (apply_brakes) {
    BreakPad->transform().setLocalEulerAngles(vec3(30, 0, 0));
    body().setCenterOfMass(Center_of_Mass_Break);
    // Scaled by mass so that heavier vehicles brake harder: 2000 kg gives a torque of 1000 on each
    // of the four wheels.
    brake = 0.5f * body().mass;
  }
  power *= enginePower;

  // This class only reads steer; whatever turns the steering wheel has to write it, in degrees of
  // the road wheels.
  GetCollider(0)->steerAngle = steer;
  GetCollider(1)->steerAngle = steer;

  if (brake > 0) {
    for (int i = 0; i < 4; ++i) GetCollider(i)->brakeTorque = brake;
    GetCollider(2)->motorTorque = 0;
    GetCollider(3)->motorTorque = 0;
  } else {
    // Writing zero matters: otherwise the torque from the last braking frame, or from Pause, would
    // go on holding the wheels.
    for (int i = 0; i < 4; ++i) GetCollider(i)->brakeTorque = 0;
    GetCollider(2)->motorTorque = power;
    GetCollider(3)->motorTorque = power;
    if (isFourWheelDrive) {
      GetCollider(0)->motorTorque = power;
      GetCollider(1)->motorTorque = power;
    }
  }

  auto disk = [&](std::size_t i) -> Transform& { return requireAt(frdisks, i, "frdisks").transform(); };
  if (world().settings().getInt(SettingsKeys::steering) != 0) {
    // With this setting on, the visible front disks follow the tilt of the device, 0.5 giving 10
    // degrees, while the colliders still take steer.
    float yaw = 20 * in.acceleration().x;
    disk(0).setLocalEulerAngles(vec3(0, yaw, 0));
    disk(1).setLocalEulerAngles(vec3(0, yaw, 0));
  } else {
    disk(0).setLocalEulerAngles(vec3(0, GetCollider(0)->steerAngle, 0));
    disk(1).setLocalEulerAngles(vec3(0, GetCollider(1)->steerAngle, 0));
  }

  if (isGameHasMoreTires) {
    float dt = gameTime().deltaTime;
    // A vehicle with isGameHasMoreTires set needs at least six entries in both wheels and tyre.
    for (int i : {4, 5}) {
      requireAt(tyre, static_cast<std::size_t>(i), "tyre").transform().rotate(vec3(GetCollider(i)->rpm() * 6 * dt, 0, 0));
    }
  }
}

void CarController::RotateTyres() {
  // 6 turns revolutions per minute into degrees per second; all follow wheel 0.
  float degrees = GetCollider(0)->rpm() * 6 * gameTime().deltaTime;
  for (auto& t : tyre) t->transform().rotate(vec3(degrees, 0, 0));
}

// ---- input ----

bool CarController::castFrom(vec2 screenPoint, Ray& r) {
  r = hcamera->screenPointToRay(screenPoint);
  // hitIs reads this shared field, so each cast starts by dropping what the last finger or the
  // mouse had hit.
  hit = RaycastHit{};
  return Physics::raycast(r.origin, r.direction, hit);
}

bool CarController::hitIs(const Ref<GameObject>& o) const {
  GameObject* g = o.get();
  // An unset reference counts as not hit, so a scene may leave out pads it has no use for.
  return g && hit.gameObject() == g;
}

void CarController::toggleGear() {
  // The picture is chosen before the flip, so a forward gear here means the reverse picture comes
  // next.
  GearPad.require<SpriteRenderer>().sprite = isForwardGear ? gearReverse : gearForward;
  isForwardGear = !isForwardGear;
}

void CarController::toggleInnerCamera() {
  if (camS) {
    inerCam->setActive(false);
    camS = false;
  } else {
    inerCam->setActive(true);
    camS = true;
  }
}

void CarController::playHorn() {
  gameObject().require<AudioSource>().playOneShot(hornSound);
}

void CarController::touchPath() {
  Input& in = Input::get();
  Ray r;
  for (int i = 0; i < in.touchCount(); ++i) {
    Touch t = in.touch(i);
    if (!castFrom(t.position, r)) continue;
    // Toggles belong to the first frame of a touch; acting on every phase would flip the gear
    // again each frame the finger rests there.
    if (t.phase == TouchPhase::Began) {
      if (hitIs(hornButton) && StartTheCar) playHorn();
      if (hitIs(GasPad)) {
        apply_gas = true;
        touchDown = true;
        apply_brakes = false;
      }
      if (hitIs(BreakPad)) {
        apply_brakes = true;
        apply_gas = false;
      }
      if (hitIs(joystick)) {
        joystick.require<SpriteRenderer>().sprite = isjoystickup ? joyReverse : joyForward;
        isjoystickup = !isjoystickup;
      }
      if (hitIs(GearPad)) toggleGear();
      if (hitIs(cameraS)) toggleInnerCamera();
    }
    if (t.phase == TouchPhase::Ended && (hitIs(GasPad) || hitIs(BreakPad))) {
      power = 0;
      brake = 0;
      apply_brakes = false;
      apply_gas = false;
    }
  }

  // A finger resting on the gas pedal in any phase keeps the gas on.
  touchDown = false;
  for (int i = 0; i < in.touchCount(); ++i) {
    if (castFrom(in.touch(i).position, r) && hitIs(GasPad)) {
      touchDown = true;
      break;
    }
  }

  AudioSource& engine = *carIdle_audio;
  if (engine.isPlaying() && touchDown && engine.pitch <= 1.4f) {
    engine.pitch += 0.01f;
    apply_gas = true;
    apply_brakes = false;
  }
  // A finger that slides off the gas pad without lifting is caught here: touchDown is false, so
  // the gas goes off while the pitch winds down. The steps are per frame, not per second: 0.02
  // down against 0.01 up.
  if (engine.isPlaying() && !touchDown && engine.pitch >= 1.0f) {
    engine.pitch -= 0.02f;
    power = 0;
    brake = 0;
    apply_gas = false;
  }
}

void CarController::mousePath() {
  Input& in = Input::get();
  if (castFrom(in.mousePosition(), ray)) {
    // The gas follows the held button, so dragging onto the pad works too. Brake, gear and camera
    // wait for the frame of the press, or the gear and camera would flip every frame.
    if (in.mouseButton(0)) {
      if (hitIs(hornButton) && !EngineStart) playHorn();
      if (hitIs(GasPad)) {
        apply_gas = true;
        touchDown = true;
        apply_brakes = false;
      }
    }
    if (in.mouseButtonDown(0)) {
      if (hitIs(BreakPad)) {
        log(BreakPad->name);
        apply_brakes = true;
        apply_gas = false;
      }
      if (hitIs(cameraS)) toggleInnerCamera();
      if (hitIs(GearPad)) {
        log(GearPad->name);
        toggleGear();
      }
    }
    if (in.mouseButtonUp(0)) {
      hit = RaycastHit{};
      if (Physics::raycast(ray.origin, ray.direction, hit) && (hitIs(GasPad) || hitIs(BreakPad))) {
        power = 0;
        brake = 0;
        apply_brakes = false;
        apply_gas = false;
      }
    }
  }

  // Runs after the mouse so that a held key has the last word: the gas key clears a brake set by a
  // click in the same frame.
  keyPath();

  AudioSource& engine = *carIdle_audio;
  if (!touchDown) {
    // From 1.4 the pitch takes about 20 frames to settle near 1.0, and about 40 to climb back.
    if (engine.pitch > 1.0f) engine.pitch -= 0.02f;
    else if (engine.pitch < 0) engine.pitch = 0;
  } else if (engine.pitch <= 1.4f) {
    engine.pitch += 0.01f;
  }
}

// The desktop keys do what a press on the matching pad does: the gas key is held like a
// finger on the gas pad, the brake keys press the brake pad, letting go lifts the finger.
// Space brakes too, as this vehicle has no handbrake pad; the horn answers H.
void CarController::keyPath() {
  Input& in = Input::get();
  const bool gasKey = in.key(Key::Up) || in.key(Key::W);
  const bool brakeKey = in.key(Key::Down) || in.key(Key::S) || in.key(Key::Space);
  if (gasKey) {
    apply_gas = true;
    touchDown = true;
    apply_brakes = false;
  } else if (brakeKey) {
    apply_brakes = true;
    apply_gas = false;
  }
  const bool released = in.keyUp(Key::Up) || in.keyUp(Key::W) || in.keyUp(Key::Down) || in.keyUp(Key::S) ||
                        in.keyUp(Key::Space);
  // Needs a key to have gone up in this frame; testing only for no held key would cancel gas given
  // with the mouse. Letting go of W while Up is still down changes nothing.
  if (released && !gasKey && !brakeKey) {
    power = 0;
    brake = 0;
    apply_brakes = false;
    apply_gas = false;
  }
  if (in.keyDown(Key::R)) {
    log(GearPad->name);
    toggleGear();
  }
  if (in.keyDown(Key::H) && !hornSound.empty()) playHorn();
}

// ---- operations ----

Rigidbody& CarController::body() const { return gameObject().require<Rigidbody>(); }

// update and Pause use indexes 0 to 3, so wheels needs at least four entries, each with a
// WheelCollider.
WheelCollider* CarController::GetCollider(int n) const {
  return &requireAt(wheels, static_cast<std::size_t>(n), "wheels").require<WheelCollider>();
}

// Only the picture changes; isForwardGear keeps its value.
void CarController::Default() { GearPad.require<SpriteRenderer>().sprite = gearForward; }

void CarController::ApplyBreaks() { log(gameObject().name + " breaks"); }

void CarController::Pause(bool val) {
  power = 0;
  brake = 0;
  isPaused = val;
  apply_brakes = false;
  apply_gas = false;
  // update returns early while paused, so the holding torque is written here, and stronger than
  // the pedal's: 1800 against 1000 for 2000 kg. Pause(false) writes it as well, and the next
  // update that runs replaces it.
  float hold = 0.9f * body().mass;
  for (int i = 0; i < 4; ++i) GetCollider(i)->brakeTorque = hold;
  GetCollider(2)->motorTorque = 0;
  GetCollider(3)->motorTorque = 0;
}

// Makes update stop before input and torques. Unlike Pause, it leaves the pedal flags and the
// torques already on the wheels as they are.
void CarController::SetGameOverWithCrash(bool val) { isGameOver = val; }
void CarController::isGameStarted(bool temp) { isGameStart = temp; }

void CarController::stopAllSounds() { carIdle_audio->stop(); }

void CarController::SoundStop() {
  carIdle_audio->stop();
  soundPlay = true;
  soundStopFlag = false;
}

// Sets flags only; no sound starts here.
void CarController::SoundPlayOneTime() {
  soundPlay = false;
  soundStopFlag = true;
}

// This and the two below look at the first finger only. The count is tested first, so with no
// touch the answer is false and touch(0) is not asked for.
bool CarController::isTouchDown() const {
  Input& in = Input::get();
  return in.touchCount() > 0 && in.touch(0).phase == TouchPhase::Began;
}
bool CarController::isTouchMoved() const {
  Input& in = Input::get();
  return in.touchCount() > 0 && in.touch(0).phase == TouchPhase::Moved;
}
bool CarController::isTouchEnded() const {
  Input& in = Input::get();
  return in.touchCount() > 0 && in.touch(0).phase == TouchPhase::Ended;
}

}  // namespace mw
