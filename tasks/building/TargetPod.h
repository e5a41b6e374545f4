#pragma once
// The pointer on the tile level's dumper: each frame it faces its destination.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class TargetPod : public Behaviour {
  MW_CLASS(TargetPod)
 public:
  static void describe(ClassBuilder<TargetPod>& c);

  Ref<GameObject> destination;

  void update() override;
};

}  // namespace mw
