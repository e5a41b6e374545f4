#pragma once
// A "+3 %" that rises and fades by the progress each time the level's progress goes up.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/render/renderers.h"

namespace mw {

class ProgressPop : public Behaviour {
  MW_CLASS(ProgressPop)
 public:
  static void describe(ClassBuilder<ProgressPop>& c);

  /// The text that pops; hidden between pops.
  Ref<TextMesh> pop{"pop"};
  float duration = 1.2f;
  /// How far the text climbs while it fades (world units of its camera).
  float rise = 0.3f;

  void start() override;
  void update() override;

 private:
  int shown_ = 0;
  float age_ = -1;
  vec3 home_{0};
  vec4 colour_{1};
};

}  // namespace mw
