#pragma once
// Holds a level behind its mission panel: a press on the panel's start button brings in the
// vehicle, the controls and the clock, and switches the level clock on.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace mw {

class LevelStart : public Behaviour {
  MW_CLASS(LevelStart)
 public:
  static void describe(ClassBuilder<LevelStart>& c);

  Ref<GameObject> MD;
  Ref<GameObject> LSB;
  Ref<GameObject> Loading;
  Ref<GameObject> car;
  Ref<GameObject> btnView;
  Ref<GameObject> joystick;
  Ref<GameObject> joystick2;
  Ref<GameObject> timegame;
  Ref<GameObject> cash;
  Ref<Camera> cam;
  Ray ray;
  RaycastHit hit;

  void start() override;
  void update() override;

  Routine levelStart();
};

}  // namespace mw
