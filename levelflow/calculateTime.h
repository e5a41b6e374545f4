#pragma once
// A timing probe: logs a time that grows while its object stands at x = 0, y = 0.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class calculateTime : public Behaviour {
  MW_CLASS(calculateTime)
 public:
  static void describe(ClassBuilder<calculateTime>& c);

  float timer = 0;

  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace mw
