#pragma once
// Spins a roller drum by 5 degrees about its local y axis every frame (per frame, not per second).
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class rollerTryeRotate : public Behaviour {
  MW_CLASS(rollerTryeRotate)
 public:
  static void describe(ClassBuilder<rollerTryeRotate>&) {}
  void update() override { transform().rotate(vec3(0, 5, 0)); }
};

}  // namespace mw
