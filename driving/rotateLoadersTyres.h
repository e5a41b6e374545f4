#pragma once
// Lets a car-package vehicle's four tyres spin only while the pedal flag is set (a gas or
// brake button held, or the car still rolling after it).
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class rotateLoadersTyres : public Behaviour {
  MW_CLASS(rotateLoadersTyres)
 public:
  static void describe(ClassBuilder<rotateLoadersTyres>& c);
  Ref<GameObject> tyre1{"tyre1"}, tyre2{"tyre2"}, tyre3{"tyre3"}, tyre4{"tyre4"};
  void update() override;
};

}  // namespace mw
