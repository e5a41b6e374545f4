#pragma once
// The water spray: each dry patch its particles hit turns wet and counts 2 percent, 50 in all.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class wetSand : public Behaviour {
  MW_CLASS(wetSand)
 public:
  static void describe(ClassBuilder<wetSand>& c);

  /// Lowered a little by every patch in the level whose slab is poured over the wet sand.
  Ref<GameObject> concrete{"concrete"};
  Ref<GameObject> selectedPatch{"selectedPatch"};

  static constexpr int kProgressPerPatch = 2;
  static constexpr int kDone = 100;
  static constexpr int kConcreteLevel = 7;
  static constexpr float kConcreteDrop = 0.0005f;

  void start() override;
  void update() override;
  void onParticleCollision(GameObject& other) override;

  Routine sandWeter();
  Routine levelComplete();
};

}  // namespace mw
