#pragma once
// The crane worked by two sliders: the rope's length lowers the hook, the arm slider raises
// and draws in the arm. Touching water fails the level.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace mw {

class craneAnimations : public Behaviour {
  MW_CLASS(craneAnimations)
 public:
  static void describe(ClassBuilder<craneAnimations>& c);

  Ref<Slider> slider;   // the rope
  Ref<Slider> slider2;  // the arm
  Ref<GameObject> rope;
  Ref<GameObject> huk;
  Ref<GameObject> arm;

  void update() override;
  void onTriggerEnter(Collider& other) override;

  /// Bound to the rope slider's value changes.
  void ropeAni();
  /// Bound to the arm slider's value changes.
  void armAni();
  Routine levelFail();
};

}  // namespace mw
