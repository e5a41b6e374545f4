#pragma once
// An on-screen joystick: a pointer that presses inside its rect drags the knob; its value is
// the knob's offset from the centre, -1..1 on each axis (x right, y up). Hidden with its
// object, it lets go.
#include <optional>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mw {

class OnScreenJoystick : public Behaviour {
  MW_CLASS(OnScreenJoystick)
 public:
  static void describe(ClassBuilder<OnScreenJoystick>& c);

  /// Offsets shorter than this share of the radius read as 0 (a resting thumb).
  float deadZone = 0.12f;
  vec4 baseColor{1, 1, 1, 0.45f};
  vec4 knobColor{1, 1, 1, 0.9f};

  void update() override;
  void onGUI() override;
  void onDisable() override;

  vec2 value() const { return value_; }
  bool held() const { return pointer_.has_value(); }
  /// Centre and radius in bottom-up screen pixels (its rect's, on the current screen).
  vec2 screenCentre() const;
  float screenRadius() const;

 private:
  std::optional<int> pointer_;  // -1 the mouse, else a finger
  vec2 knob_{0};                // offset from the centre, bottom-up pixels
  vec2 value_{0};
};

}  // namespace mw
