#pragma once
// On a car that someone gets into: it answers the driver's input only with its rider
// seated, and while seated its trigger entries count as the rider's, whose own object is
// put away.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/packages/car/car_physics_controller.h"
#include "missions/maincharacter.h"

namespace mw {

class RiderRelay : public Behaviour {
  MW_CLASS(RiderRelay)
 public:
  static void describe(ClassBuilder<RiderRelay>& c);

  Ref<maincharacter> rider{"rider"};
  /// Optional: the car's controller, held until the rider is in.
  Ref<CarPhysicsController> car{"car"};

  void update() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace mw
