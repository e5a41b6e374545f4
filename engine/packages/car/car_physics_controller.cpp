/*
 * Turns the driver's input into torque, braking and steering on four wheel colliders. Each frame
 * update() gathers buttons, keys, tilt or the on-screen wheel into four smoothed or on/off inputs,
 * picks a driving direction, writes the wheels and then moves the drawn wheels to match. The GUI
 * pass takes requests for another steering mode and hides or restores the left and right buttons.
 * While control is held, the inputs fall to zero but the wheels are still written, so the car
 * coasts. The pedals and the speed also feed state in the car namespace that is not per car.
 */
#include "engine/packages/car/car_physics_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/packages/car/pedal_flag.h"
#include "engine/packages/game_hold.h"
#include "engine/packages/car/vehicle_follow_camera.h"
#include "engine/ui/ui.h"

namespace mw {

// Null until the game sets it, so onGUI() tests it before calling.
void (*CarPhysicsController::controlRequests)(bool&, bool&) = nullptr;

namespace {
constexpr float kMsToKmh = 3.6f;
// Below this forward speed (km/h) the brake backs the car up and the gas, going backwards, brakes.
constexpr float kStandstillKmh = 2;
// How fast the steering follows its input, full lock per second.
constexpr float kSteerRate = 3;
constexpr std::size_t kWheels = 4;

// Builds a reader that fills the object inside a CarButton. An explicit null empties the button,
// and a failed read leaves it as it was.
template <class T>
auto buttonField(CarButton T::*member) {
  return [member](T& t, FieldReader& r) {
    GameObject* o = nullptr;
    if (r.isNull()) {
      (t.*member).object = nullptr;
      return true;
    }
    if (!r.readObject(o)) return false;
    (t.*member).object = o;
    return true;
  };
}

// Moves by at most step and stops at the target: from 0.98 towards 1 with a step of 0.06 gives 1,
// not 1.04.
float towards(float from, float to, float step) {
  return from < to ? std::min(to, from + step) : std::max(to, from - step);
}
}  // namespace

void CarPhysicsController::describe(ClassBuilder<CarPhysicsController>& c) {
  using C = CarPhysicsController;
  c.field("wheels", &C::wheels)
      .field("wheelModels", &C::wheelModels)
      .customField("gas", buttonField(&C::gas))
      .customField("brake", buttonField(&C::brake))
      .customField("handbrake", buttonField(&C::handbrake))
      .customField("left", buttonField(&C::left))
      .customField("right", buttonField(&C::right))
      .field("maxMotorTorque", &C::maxMotorTorque, Range{0, 1e6f})
      .field("maxBrakeTorque", &C::maxBrakeTorque, Range{0, 1e6f})
      .field("handbrakeTorque", &C::handbrakeTorque, Range{0, 1e6f})
      .field("maxSteerAngle", &C::maxSteerAngle, Range{0, 60})
      .field("highSpeedSteerAngle", &C::highSpeedSteerAngle, Range{0, 60})
      .field("topSpeed", &C::topSpeed, Range{0, 400})
      .field("reverseTopSpeed", &C::reverseTopSpeed, Range{0, 400})
      .field("fourWheelDrive", &C::fourWheelDrive)
      .customField("tiltForFullLock",
                   [](C& car, FieldReader& r) {
                     float v = 0;
                     if (!r.read(v)) return false;
                     // The negated form also refuses NaN, for which both comparisons are false.
                     // The lower bound matters because steerTarget() divides by this value.
                     if (!(v > 0.01f && v <= 10)) return r.fail("out of range (0.01 to 10)");
                     car.tiltForFullLock = v;
                     return true;
                   })
      .field("speedometer", &C::speedometer)
      .field("engineSound", &C::engineSound)
      .field("canControl", &C::canControl)
      .field("onScreenControls", &C::onScreenControls)
      .field("mobileControls", &C::mobileControls)
      .field("steerByAccelerometer", &C::steerByAccelerometer)
      .field("steerByWheel", &C::steerByWheel)
      .customField("steeringWheelRect", [](C& car, FieldReader& r) { return r.read(car.steeringWheel.rect); });
}

void registerCarPhysicsController() { ClassRegistry::instance().add<CarPhysicsController>(); }

// ---- creation ----

void CarPhysicsController::start() {
  // The loops over kWheels rely on this count. An empty entry among the four is reported later by
  // wheel(), on first use.
  if (wheels.size() != kWheels) throw MissingReference("wheels (four: front left, front right, rear left, rear right)");
  body().interpolate = true;
  if (!engineSound.empty()) {
    auto* a = gameObject().addComponent<AudioSource>();
    a->clip = engineSound;
    a->loop = true;
    a->volume = 0.6f;
    a->pitch = 0.8f;
    a->play();
    engineAudio_ = a;
  }
}

// ---- each engine step ----

void CarPhysicsController::fixedUpdate() { car::speed2 = glm::length(body().velocity()) * 3; }

// ---- each frame ----

void CarPhysicsController::update() {
  const float dt = gameTime().deltaTime;
  Input& in = Input::get();
  // Covers both the car's own switch and a hold by the game.
  const bool held = !canControl || controlsHeldByGame();

  // The empty set still goes through every button, which releases those pressed when the hold
  // began.
  const PointedElements pointed = held ? PointedElements{} : PointedElements::now(world());
  for (CarButton* b : {&gas, &brake, &handbrake, &left, &right}) b->update(pointed);
  // Each pedal keeps the shared flag after reading its input; the brake runs last and decides.
  const bool gasKey = !held && (in.key(Key::W) || in.key(Key::Up));
  const bool brakeKey = !held && (in.key(Key::S) || in.key(Key::Down));
  // A pedal without a button in the scene leaves the shared flag alone, even when its key is down.
  if (gas.object) car::pedalButtonFrame(gas.pressed || gasKey);
  if (brake.object) car::pedalButtonFrame(brake.pressed || brakeKey);

  // Must run before steerTarget(), which reads the wheel's position.
  if (!held && steerByWheel && onScreenControls && mobileControls) steeringWheel.update(world(), dt);
  gasInput_ = gas.pressed || gasKey ? 1.0f : 0.0f;
  brakeInput_ = brake.pressed || brakeKey ? 1.0f : 0.0f;
  handbrakeInput_ = !held && (handbrake.pressed || in.key(Key::Space)) ? 1.0f : 0.0f;
  // At 3 per second the steering takes a third of a second from centre to full lock, and returns
  // to centre at the same rate when held.
  steerInput_ = towards(steerInput_, steerTarget(held), kSteerRate * dt);

  const float kmh = forwardSpeedKmh();
  applyToWheels(kmh);
  placeWheelModels();
  // Adding a half before the cast rounds to the nearest whole number, so 41.6 reads 42; reversing
  // shows a positive speed.
  if (auto* text = speedometer.get()) text->text = std::to_string(static_cast<int>(std::abs(kmh) + 0.5f)) + " km/h";
  // The pitch climbs from 0.8 at rest to 1.8 at top speed, so 35 of 70 km/h gives 1.3. The inner
  // max avoids dividing by a topSpeed of 0, which the field allows.
  if (auto* a = engineAudio_.get()) a->pitch = 0.8f + std::min(std::abs(kmh) / std::max(topSpeed, 1.0f), 1.0f);
}

// The keys steer in every mode; otherwise the mode chosen: tilt, the wheel, or the buttons.
float CarPhysicsController::steerTarget(bool held) {
  if (held) return 0;
  Input& in = Input::get();
  const float keys = (in.key(Key::D) || in.key(Key::Right) ? 1.0f : 0.0f) - (in.key(Key::A) || in.key(Key::Left) ? 1.0f : 0.0f);
  // Opposite keys cancel to 0 and so fall through to the chosen mode.
  if (keys != 0) return keys;
  // With the default of 0.5, an x acceleration of 0.25 gives half lock.
  if (steerByAccelerometer) return std::clamp(in.acceleration().x / tiltForFullLock, -1.0f, 1.0f);
  if (steerByWheel) return steeringWheel.steer();
  return (right.pressed ? 1.0f : 0.0f) - (left.pressed ? 1.0f : 0.0f);
}

float CarPhysicsController::forwardSpeedKmh() const {
  // Only motion along the heading counts; a car sliding sideways reads near zero.
  return glm::dot(body().velocity(), transform().forward()) * kMsToKmh;
}

void CarPhysicsController::applyToWheels(float kmh) {
  // At a standstill the brake pedal selects reverse and the gas forward, so holding the
  // brake backs the car out of a stuck spot.
  if (kmh > kStandstillKmh) reversing_ = false;
  else if (kmh < -kStandstillKmh) reversing_ = true;
  else if (brakeInput_ > 0 && gasInput_ == 0) reversing_ = true;
  else if (gasInput_ > 0) reversing_ = false;

  // The pedals swap roles in reverse. Gas pressed at -10 km/h brakes the car until it is within 2
  // km/h of rest, where the direction flips and the same pedal drives forward.
  const float drive = reversing_ ? brakeInput_ : gasInput_;
  const float stop = reversing_ ? gasInput_ : brakeInput_;
  const float limit = reversing_ ? reverseTopSpeed : topSpeed;
  // The motor cuts out at the limit for the current direction, but nothing brakes the car if a
  // slope carries it past.
  const float motor = std::abs(kmh) < limit ? drive * maxMotorTorque * (reversing_ ? -1.0f : 1.0f) : 0.0f;
  const float speedShare = std::clamp(std::abs(kmh) / std::max(topSpeed, 1.0f), 0.0f, 1.0f);
  // The lock narrows with speed: at 35 of 70 km/h the defaults give 35 + (12 - 35) * 0.5 = 23.5
  // degrees.
  const float steer = steerInput_ * (maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * speedShare);

  for (std::size_t i = 0; i < kWheels; ++i) {
    WheelCollider& w = wheel(i);
    const bool front = i < 2, rear = !front;
    w.steerAngle = front ? steer : 0;
    const bool driven = rear || fourWheelDrive;
    float brakeTorque = stop * maxBrakeTorque;
    // The stronger brake wins instead of adding up: 6000 from the pedal and 12000 from the
    // handbrake give 12000.
    if (rear) brakeTorque = std::max(brakeTorque, handbrakeInput_ * handbrakeTorque);
    w.brakeTorque = brakeTorque;
    // A braked wheel gets no motor torque. The handbrake therefore stops the drive at the rear,
    // while with four-wheel drive the front wheels can still pull.
    w.motorTorque = driven && brakeTorque == 0 ? motor : 0;
  }
}

void CarPhysicsController::placeWheelModels() {
  // Models are optional: the list may be shorter than four or have gaps, and extra entries are
  // ignored.
  for (std::size_t i = 0; i < wheelModels.size() && i < kWheels; ++i) {
    GameObject* model = wheelModels[i].get();
    if (!model) continue;
    vec3 p;
    quat q;
    wheel(i).getWorldPose(p, q);
    model->transform().setPosition(p);
    model->transform().setRotation(q);
  }
}

// ---- the GUI pass ----

void CarPhysicsController::onGUI() {
  // Runs before the buttons are handled so that a new mode hides or restores them in the same
  // pass.
  if (canControl && onScreenControls && mobileControls && controlRequests) controlRequests(steerByAccelerometer, steerByWheel);
  if (canControl && onScreenControls && mobileControls) putSteerButtonsAway(steerByAccelerometer || steerByWheel);
  if (steerByWheel && onScreenControls && mobileControls && !controlsHeldByGame()) steeringWheel.draw(world());
}

// The left and right buttons steer only in their own mode; under the wheel, which is drawn
// where they sit, or with tilt they are hidden. Only buttons it hid itself come back, so a
// game that keeps them hidden for its own reasons is left alone.
void CarPhysicsController::putSteerButtonsAway(bool away) {
  // Nothing was hidden here, so there is nothing to restore.
  if (!away && !steerButtonsPutAway_) return;
  for (CarButton* b : {&left, &right}) {
    Image* image = b->object ? b->object->getComponent<Image>() : nullptr;
    if (!image) continue;
    if (!away) image->setEnabled(true);
    else if (image->enabled()) {  // shown again by the game (a driver boarding) under the wheel
      image->setEnabled(false);
      steerButtonsPutAway_ = true;
    }
  }
  if (!away) steerButtonsPutAway_ = false;
}

// ---- parts ----

Rigidbody& CarPhysicsController::body() const {
  auto* rb = gameObject().getComponent<Rigidbody>();
  if (!rb) throw MissingReference("Rigidbody");
  return *rb;
}

// The index goes into the error text, so a missing third wheel is reported as wheels[2].
WheelCollider& CarPhysicsController::wheel(std::size_t i) const {
  std::string name = "wheels[" + std::to_string(i) + "]";
  WheelCollider* w = i < wheels.size() ? wheels[i].get() : nullptr;
  if (!w) throw MissingReference(name);
  return *w;
}

}  // namespace mw
