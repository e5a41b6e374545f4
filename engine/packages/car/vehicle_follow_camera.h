#pragma once
// The car package's follow camera: trails a target at a distance and height, smoothly.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/physics/physics.h"

namespace mw {

class VehicleFollowCamera : public Component {
  MW_CLASS(VehicleFollowCamera)
 public:
  static void describe(ClassBuilder<VehicleFollowCamera>& c);

  Ref<GameObject> target{"target"};
  Ref<Rigidbody> targetRigidbody{"targetRigidbody"};
  float distance = 10;
  float height = 5;
  /// How fast the camera swings behind the target and climbs to its height (per second).
  /// A rotation damping of 0 keeps the heading it was placed at: the view turns not at all,
  /// so "up" on a walker's stick stays the same way on screen.
  float rotationDamping = 3;
  float heightDamping = 2;
  /// Point looked at, above the target's origin.
  float lookHeight = 1;
  /// How far ahead of the target, along its heading, the camera looks (the way ahead in view).
  float lookAhead = 0;

  /// The level's restart request. The game points this at its level state flag; while it
  /// is set the first follow camera of this object is switched on and the flag cleared.
  static bool* restartFlag;

  void start() override;
  void update() override;
  void lateUpdate() override;

  /// Places the camera at its resting spot behind the target at once (no smoothing).
  void snap();

 private:
  void takeRestartHandOver();
  vec3 lookPoint(const Transform& t) const;
  bool placed_ = false;
  float placedYaw_ = 0;  // degrees, where snap put the camera
};

/// Where the follow camera sits behind this vehicle (the "front" view reads these).
class VehicleCameraSettings : public Component {
  MW_CLASS(VehicleCameraSettings)
 public:
  static void describe(ClassBuilder<VehicleCameraSettings>& c);
  bool wantsFrameCalls() const override { return false; }
  float distance = 10;
  float height = 5;
};

}  // namespace mw
