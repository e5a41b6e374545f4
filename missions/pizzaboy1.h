#pragma once
// The counter hand: after a while the box on the counter becomes a pizza and the hand's
// helper plays "idlebaba"; a while later the hand is gone.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class pizzaboy1 : public Behaviour {
  MW_CLASS(pizzaboy1)
 public:
  static void describe(ClassBuilder<pizzaboy1>& c);

  static constexpr float kStepSeconds = 10.7f;

  Ref<GameObject> pizzaboyBox{"pizzaboyBox"};
  Ref<GameObject> pizza{"pizza"};
  Ref<GameObject> animationBaba{"animationBaba"};

  void start() override { startRoutine("pizzaboy"); }

  Routine pizzaboy();
};

}  // namespace mw
