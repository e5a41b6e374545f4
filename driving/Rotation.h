#pragma once
// The on-screen steering wheel: drag it round its centre, it writes the vehicle's steer.
// It is the one place that decides the steer: the wheel, the keys, and the other modes SET
// offers (the device tilt, or held left and right pads) all turn the same wheel.
#include "driving/SteerMode.h"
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
  /// Optional: the pads that turn the wheel while held, shown in the button mode only.
  Ref<GameObject> leftPad{"leftPad"};
  Ref<GameObject> rightPad{"rightPad"};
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
  /// Wheel degrees per second while a steering key or pad is held.
  static constexpr float kKeyTurnRate = 1080;
  /// The device's x acceleration that turns the wheel to full lock.
  static constexpr float kTiltForFullLock = 0.5f;

  void start() override;
  void update() override;
  void onGUI() override;
  void onDisable() override;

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

  /// How the wheels of the level are steered: the wheel until SET chooses otherwise; a new
  /// scene starts with the wheel again, as the car package's controllers do.
  static SteerMode steerMode(const World& world);
  static void setSteerMode(const World& world, SteerMode mode);

 private:
  void writeSteer();
  void returnToCentre();
  void followTilt();
  float padsHeld() const;
  bool padHeldAt(vec2 screenPoint, const GameObject* pad) const;
  void placePad(const Ref<GameObject>& pad, float referenceX);
  void showPads(bool on);
  bool heldSteering_ = false;
  SteerMode shownMode_ = SteerMode::Wheel;

  static SteerMode mode_;
  static unsigned long long modeScene_;
};

}  // namespace mw
