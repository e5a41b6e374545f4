#pragma once
// The pizza counter's checklist: presses on the items count them by size, a press on the
// cash counter brings in the delivery sedan, its camera and the walker's controls, and
// hands the sedan to physics a second later. The first one in a run shows the balance.
#include "engine/core/class_registry.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"

namespace mw {

class checklistSelect : public Behaviour {
  MW_CLASS(checklistSelect)
 public:
  static void describe(ClassBuilder<checklistSelect>& c);

  /// The cash of a player who has never had any.
  static constexpr int kStartingCash = 500;

  static bool cashcheck;  // the balance has been set up in this run
  static int countsmallpiza, countMediumpiza, countlargepiza;

  Ref<Camera> cam{"cam"};
  Ref<GameObject> carsedan{"carsedan"};
  Ref<GameObject> cameracar{"cameracar"};
  Ref<GameObject> canvas{"canvas"};
  Ref<TextMesh> cbalance{"cbalance"};
  Ray ray;
  RaycastHit hit;

  void start() override;
  void update() override;

  Routine iskin();
};

}  // namespace mw
