#pragma once
// Turns a camera rig about its local y axis by 0.8 degrees every frame (48 a second at 60 fps).
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class cuberotatecamera : public Behaviour {
  MW_CLASS(cuberotatecamera)
 public:
  static void describe(ClassBuilder<cuberotatecamera>&) {}
  void update() override { transform().rotate(vec3(0, 0.8f, 0)); }
};

}  // namespace mw
