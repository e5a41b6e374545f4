#pragma once
// The slab-laying machine: looks straight down as it drives and lays each hidden slab it
// passes over, its stack shrinking a little each time; 92 slabs finish the task.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/physics/physics.h"

namespace mw {

class fixSlaps : public Behaviour {
  MW_CLASS(fixSlaps)
 public:
  static void describe(ClassBuilder<fixSlaps>& c);

  RaycastHit hit;
  /// From the machine to the ray's origin, in world axes (it does not turn with the machine).
  vec3 frontoffSets{0};
  /// The machine's body, frozen when the task is done.
  Ref<GameObject> craftMachine;
  /// The stack the machine carries.
  Ref<GameObject> slapsBundle;

  static constexpr int kSlabsToLay = 92;
  static constexpr float kRayLength = 2;
  static constexpr float kStackPerSlab = 0.005f;

  void start() override;
  void update() override;
  Routine levelComplete();
};

}  // namespace mw
