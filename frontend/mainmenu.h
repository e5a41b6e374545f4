#pragma once
// The main menu: 3D menu objects pressed through the main camera, and the exit confirmation.
#include "engine/core/class_registry.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace mw {

class mainmenu : public Behaviour {
  MW_CLASS(mainmenu)
 public:
  static void describe(ClassBuilder<mainmenu>& c);

  Ray ray;
  RaycastHit hit;
  Ref<GameObject> dialogexit{"dialogexit"};
  Ref<GameObject> fb{"fb"};
  Ref<GameObject> play{"play"};
  Ref<GameObject> moreapps{"moreapps"};
  Ref<GameObject> yes{"yes"};
  Ref<GameObject> no{"no"};
  /// The desktop's visible exit button (no back key there); hidden on Android. Optional.
  Ref<GameObject> exitBtn{"exitBtn"};

  void start() override;
  void update() override;

 private:
  void showExitConfirmation();
  void showMenu();
};

}  // namespace mw
