#pragma once
// SET's label says how the vehicle steers now, under the word SET: WHEEL, TILT or ARROWS, the
// word on SET's own button for that mode.
#include <vector>

#include "driving/SteerMode.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/packages/car/car_physics_controller.h"

namespace mw {

class SteerModeSign : public Behaviour {
  MW_CLASS(SteerModeSign)
 public:
  static void describe(ClassBuilder<SteerModeSign>& c);

  void start() override;
  void update() override;

  /// What the sign says for this frame's mode.
  SteerMode shown() const;

 private:
  /// The car package's controllers of the level; a level without any steers by wheels.
  std::vector<Ref<CarPhysicsController>> cars_;
};

}  // namespace mw
