#pragma once
// Ground levelling: a ray ahead of the roller flattens the mound it touches, 28 in all.
#include <array>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/physics/physics.h"

namespace mw {

class smoothSand : public Behaviour {
  MW_CLASS(smoothSand)
 public:
  static void describe(ClassBuilder<smoothSand>& c);
  static constexpr int kPatches = 28;

  // Index N - 1 holds patch N (the scene fields sand1..sand28, indi1.., patch1..).
  std::array<Ref<GameObject>, kPatches> sand;
  std::array<Ref<GameObject>, kPatches> indi;
  std::array<Ref<GameObject>, kPatches> patch;
  std::array<bool, kPatches> check{};
  RaycastHit hit;
  /// From the vehicle to the ray's origin, in world axes (it does not turn with the vehicle).
  vec3 frontoffSets{0};

  static constexpr double kLevelled = 0.33;
  static constexpr float kRayLength = 8;

  void start() override;
  void update() override;

  /// The routine of patch n (1..28); registered as "hideIndi1".."hideIndi28".
  Routine hideIndi(int n);
  Routine levelComplete();

  /// How much one frame of contact lowers mound n.
  static float flatteningStep(int n);
};

}  // namespace mw
