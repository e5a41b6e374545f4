#pragma once
// The excavator worked by its joystick: a press swings the upper body over to the dumper and
// back while the digging clip plays; after the level's number of loads the dumper takes over.
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace mw {

class excavatormovement : public Behaviour {
  MW_CLASS(excavatormovement)
 public:
  static void describe(ClassBuilder<excavatormovement>& c);

  /// Loads per level number: none for the menus, one for every level.
  static const std::vector<int>& defaultLoadsPerLevel();
  static constexpr const char* kLoadClip = "Take 001";

  std::vector<int> pictimeCal = defaultLoadsPerLevel();
  int howManyTimesPick = 0;
  int Counter = 0;
  bool status = false;
  float yamount = 0;  // degrees per frame
  bool dumped = false;
  bool isJoyStickPressed = false;
  bool isjoystickup = true;
  Ref<Camera> hcamera{"hcamera"};
  Ref<GameObject> joystick{"joystick"};
  std::string joyForward;
  std::string joyReverse;
  Ref<GameObject> excavatorbody{"excavatorbody"};
  Ref<GameObject> excavatorinsand{"excavatorinsand"};
  Ref<GameObject> sandindumper{"sandindumper"};
  Ref<GameObject> sandpar{"sandpar"};
  Ref<GameObject> fillAgainText{"fillAgainText"};
  vec3 fillAgainTextPos{0};
  Ref<GameObject> dumperArrow{"dumperArrow"};
  /// On the step-hint line while a press's load is dug and poured, with the seconds left.
  std::string loadingHint = "The excavator is loading the dumper";
  RaycastHit hit;
  Ray ray;

  void start() override;
  void update() override;

  Routine SwitchVehicle(float t);

  /// The loads `table` asks for at `level`; 1 where the table has no entry for it.
  static int loadsFor(const std::vector<int>& table, int level);

 private:
  void swing();
  void swingBack();
  void takeJoystickPress();
  void tellLoading();

  // Game time at which the load under way is poured; below zero while none is.
  double loadingEnds_ = -1;
  int secondsTold_ = -1;
};

}  // namespace mw
