#pragma once
// The lifter of the rod level: drives its forks into a rod bundle to pick it up.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/physics/physics.h"

namespace mw {

class fixRods : public Behaviour {
  MW_CLASS(fixRods)
 public:
  static void describe(ClassBuilder<fixRods>& c);

  RaycastHit hit;
  /// From the vehicle to the ray's origin, in world axes (it does not turn with the vehicle).
  vec3 frontoffSets{0};
  /// The carrying point; a picked bundle hangs on it.
  Ref<GameObject> obj;
  /// The bundle picked up last.
  Ref<GameObject> slap;

  /// True while a bundle is carried; the rod placements clear it.
  static inline bool isPicked = false;
  static constexpr std::size_t kMarker = 8;

  void start() override;
  void update() override;
};

}  // namespace mw
