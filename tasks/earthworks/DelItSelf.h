#pragma once
// Raises its object by 0.1 in local Y every frame (per frame, so faster at higher frame rates).
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class DelItSelf : public Behaviour {
  MW_CLASS(DelItSelf)
 public:
  static void describe(ClassBuilder<DelItSelf>& c);

  static constexpr float kRisePerFrame = 0.1f;

  void update() override;
};

}  // namespace mw
