#pragma once
// Concrete smoothing: a ray ahead of the vehicle smooths the patch it touches (tag "rod"),
// 2 percent each; the patch takes the finished material half a second later.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/physics/physics.h"
#include "engine/render/renderers.h"

namespace mw {

class smoothConcrete : public Behaviour {
  MW_CLASS(smoothConcrete)
 public:
  static void describe(ClassBuilder<smoothConcrete>& c);

  RaycastHit hit;
  /// From the vehicle to the ray's origin, in world axes (it does not turn with the vehicle).
  vec3 frontoffSets{0};
  Material newMaterial;
  Ref<GameObject> selectedPatch{"selectedPatch"};

  static constexpr float kRayLength = 8;
  static constexpr int kProgressPerPatch = 2;
  static constexpr int kCompleteAbove = 97;

  void start() override;
  void update() override;

  /// Gives `patch` the finished material after half a second; each routine keeps its own patch.
  Routine changeMaterial(Ref<GameObject> patch);
  Routine levelComplete();
};

}  // namespace mw
