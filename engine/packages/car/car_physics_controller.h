#pragma once
// The car package's vehicle controller: a rigid body on four wheel colliders, driven by the
// on-screen gas, brake, handbrake, left and right buttons, by tilt or by an on-screen
// steering wheel, and by the desktop keys.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/packages/car/car_buttons.h"
#include "engine/packages/car/steering_wheel_control.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"

namespace mw {

class CarPhysicsController : public Behaviour {
  MW_CLASS(CarPhysicsController)
 public:
  static void describe(ClassBuilder<CarPhysicsController>& c);

  // ---- set in the scene ----
  /// Front left, front right, rear left, rear right; the front two steer.
  std::vector<Ref<WheelCollider>> wheels;
  /// Drawn wheels, placed each frame where the wheel of the same index is.
  std::vector<Ref<GameObject>> wheelModels;
  CarButton gas{"gas"}, brake{"brake"}, handbrake{"handbrake"}, left{"left"}, right{"right"};
  float maxMotorTorque = 3000;   // N·m on each driven wheel
  float maxBrakeTorque = 6000;   // N·m on each wheel
  float handbrakeTorque = 12000; // N·m on each rear wheel
  float maxSteerAngle = 35;      // degrees at a standstill
  float highSpeedSteerAngle = 12;
  float topSpeed = 70;           // km/h
  float reverseTopSpeed = 20;    // km/h
  bool fourWheelDrive = false;
  /// Tilt to full lock: the device's x acceleration that turns the wheels all the way.
  float tiltForFullLock = 0.5f;
  /// Optional: shows the speed ("42 km/h").
  Ref<Text> speedometer{"speedometer"};
  std::string engineSound;

  // ---- the controller's options ----
  /// Takes the player's input at all.
  bool canControl = true;
  /// Its on-screen controls, and the mobile controls among them, are switched on; the
  /// control-mode requests are taken only with both on.
  bool onScreenControls = true;
  bool mobileControls = true;
  bool steerByAccelerometer = false;
  bool steerByWheel = false;
  SteeringWheelControl steeringWheel;

  // ---- the hook the game sets (the engine knows no level state) ----
  /// Applies and clears the level's pending control-mode requests to the two settings.
  static void (*controlRequests)(bool& steerByAccelerometer, bool& steerByWheel);

  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onGUI() override;

  /// This frame's driver input, after buttons, keys, tilt and wheel (0..1, steer -1..1).
  float gasInput() const { return gasInput_; }
  float brakeInput() const { return brakeInput_; }
  float handbrakeInput() const { return handbrakeInput_; }
  float steerInput() const { return steerInput_; }
  /// Driving backwards (the brake held at a standstill backs the car up).
  bool reversing() const { return reversing_; }
  /// Forward speed along the car's heading, km/h (negative backwards).
  float forwardSpeedKmh() const;

 private:
  // Left and right were shown until another mode hid them: the button mode brings them back.
  bool steerButtonsPutAway_ = false;
  void putSteerButtonsAway(bool away);
  Rigidbody& body() const;
  WheelCollider& wheel(std::size_t i) const;
  float steerTarget(bool held);
  void applyToWheels(float forwardKmh);
  void placeWheelModels();

  float gasInput_ = 0, brakeInput_ = 0, handbrakeInput_ = 0, steerInput_ = 0;
  bool reversing_ = false;
  Ref<AudioSource> engineAudio_;
};

void registerCarPhysicsController();

}  // namespace mw
