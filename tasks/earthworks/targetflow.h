#pragma once
// Keeps its object above or below `target`: the target's X and Z, its own height.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class targetflow : public Behaviour {
  MW_CLASS(targetflow)
 public:
  static void describe(ClassBuilder<targetflow>& c);

  Ref<GameObject> target{"target"};

  void update() override;
};

}  // namespace mw
