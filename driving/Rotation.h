#pragma once
// The on-screen steering wheel: drag it round its centre, it writes the vehicle's steer.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/render/textures.h"
#include "engine/ui/ui.h"

namespace mw {

class CarController;

class Rotation : public Behaviour {
  MW_CLASS(Rotation)
 public:
  static void describe(ClassBuilder<Rotation>& c);

  Texture texture_steering;
  float stx = 0;
  float sty = 0;
  Gui::Rect steeringRect;   // where the wheel is drawn, top-down pixels
  Gui::Rect steeringRect2;  // where a finger takes hold of it, top-down pixels
  Ref<CarController> carScript{"carScript"};
  vec2 p1{0};  // bottom-up pixels
  float angle1 = 0;
  float angle2 = 0;
  float total = 0;  // degrees, clockwise positive
  bool isMouseUp = false;
  bool isPaused = false;
  int Platform = 0;
  int steeringTouchPoint = 0;

  /// The wheel is drawn only while this is set (nothing in the game clears it).
  static bool stopsteer;

  static constexpr float kLimit = 270;
  /// Wheel degrees per second while a steering key is held.
  static constexpr float kKeyTurnRate = 1080;

  void start() override;
  void update() override;
  void onGUI() override;

  void Pause(bool val);
  void OnDown(vec2 touch);
  void OnDrag(vec2 touch);
  void OnUp();
  bool isInBounds(vec2 position) const;
  static float GetAngleOfLineBetweenTwoPoints(vec2 a, vec2 b);

  /// The wheel centre in bottom-up pointer pixels.
  vec2 centre() const;
  /// Where the wheel is drawn on a screen of the current size, top-down pixels.
  Gui::Rect drawnRect() const;

 private:
  void writeSteer();
  void returnToCentre();
  bool keySteering_ = false;
};

}  // namespace mw
