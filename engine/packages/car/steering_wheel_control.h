#pragma once
// The car package's on-screen steering wheel: a pointer that presses it turns it as the
// pointer goes round its centre; let go, it runs back to the middle.
#include <optional>

#include "engine/core/math.h"

namespace mw {

class World;

struct SteeringWheelControl {
  /// Where it sits: x, y, width, height in the 800 x 480 reference layout (top-left).
  vec4 rect{24, 296, 160, 160};
  /// Degrees of turn either way to full lock.
  float maxAngle = 180;
  /// Degrees per second it runs back to the middle when no pointer holds it.
  float returnSpeed = 360;

  /// Takes this frame's pointer; `dt` is the frame's game time.
  void update(World& world, float dt);
  /// Draws it in the GUI pass, turned by its angle.
  void draw(World& world) const;
  /// -1 (full left) .. 1 (full right).
  float steer() const { return angle_ / maxAngle; }
  float angle() const { return angle_; }
  bool held() const { return pointer_.has_value(); }
  /// Centre and radius in bottom-up screen pixels (where presses land).
  vec2 screenCentre(const World& world) const;
  float screenRadius(const World& world) const;

 private:
  float angle_ = 0;
  std::optional<int> pointer_;  // -1 the mouse, else a finger
  float lastPointerAngle_ = 0;
};

}  // namespace mw
