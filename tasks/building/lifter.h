#pragma once
// The lifter of the slab level: picks up slab bundles with its forks, and can lay the
// carried bundle's twenty slabs itself when sent "placeSalps".
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/physics/physics.h"

namespace mw {

class lifter : public Behaviour {
  MW_CLASS(lifter)
 public:
  static void describe(ClassBuilder<lifter>& c);

  RaycastHit hit;
  /// From the vehicle to the ray's origin, in world axes (it does not turn with the vehicle).
  vec3 frontoffSets{0};
  /// The carrying point; a picked bundle hangs on it.
  Ref<GameObject> obj;
  /// The bundle picked up last.
  Ref<GameObject> slap;
  Ref<GameObject> waitLifter;
  std::vector<Ref<GameObject>> slapsBundle1;
  std::vector<Ref<GameObject>> slapsBundle2;
  bool isFirstTime = true;
  bool isSecondTime = true;

  /// True while a bundle is carried; the craft machine's first placement clears it.
  static inline bool isPicked = false;
  static constexpr std::size_t kMarker = 20;
  static constexpr int kSlabs = 20;

  void start() override;
  void update() override;

  Routine placeSalps();
  Routine levelComplete();

 private:
  Routine place(std::vector<Ref<GameObject>> copies, bool first);
};

}  // namespace mw
