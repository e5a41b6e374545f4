#pragma once
// A stop on the way: driving into the parking cube holds the vehicle still for 3 s.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class stopCar : public Behaviour {
  MW_CLASS(stopCar)
 public:
  static void describe(ClassBuilder<stopCar>& c);

  static constexpr float kStop = 3;

  void onTriggerEnter(Collider& other) override;
  Routine delay();
};

}  // namespace mw
