#pragma once
// Lets a car-package vehicle's two roller drums spin only while the pedal flag is set (a gas or
// brake button held, or the car still rolling after it).
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class rotateRollerTyre : public Behaviour {
  MW_CLASS(rotateRollerTyre)
 public:
  static void describe(ClassBuilder<rotateRollerTyre>& c);
  Ref<GameObject> tyre1{"tyre1"}, tyre2{"tyre2"};
  void update() override;
};

}  // namespace mw
