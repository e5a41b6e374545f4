#pragma once
// The cabin camera button: a sprite in front of the main camera. Each press switches the
// cabin view (the object tagged "innerCamera") on or off, clicks, and swaps the picture.
#include <string>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace mw {

class CameraSwitchScript : public Behaviour {
  MW_CLASS(CameraSwitchScript)
 public:
  static void describe(ClassBuilder<CameraSwitchScript>& c);

  bool FlagForCameraChange = false;
  Ref<GameObject> InsideCamera{"InsideCamera"};
  Ref<Camera> UpperCamera{"UpperCamera"};
  std::string clip;
  std::string cam1;
  std::string cam2;

  static constexpr int kLastGameLevel = 20;

  void awake() override;
  void start() override;
  void update() override;

  /// Shows or hides the cabin view without touching the flag or the picture.
  void CameraEnableDisable(bool a);

 private:
  bool pressedOnThisButton();
  Ray ray_;
  RaycastHit hit_;
};

}  // namespace mw
