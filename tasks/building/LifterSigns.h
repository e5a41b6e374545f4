#pragma once
// Shows which step the lifter is at, for the step-hint line and the guide arrow: one of
// three sign objects is active, `empty` (forks free), `carrying` (a bundle on the forks) or
// `waiting` (held still while a bundle is set down). Each sign carries the scene's hint.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class LifterSigns : public Behaviour {
  MW_CLASS(LifterSigns)
 public:
  static void describe(ClassBuilder<LifterSigns>& c);

  /// The vehicle, held still (kinematic) while a bundle is set down.
  Ref<GameObject> vehicle{"vehicle"};
  Ref<GameObject> empty{"empty"};
  Ref<GameObject> carrying{"carrying"};
  Ref<GameObject> waiting{"waiting"};
  /// Which lifter's pick-up flag tells that a bundle is carried: rods (fixRods) or slabs (lifter).
  bool rods = false;

  void lateUpdate() override;
};

}  // namespace mw
