#pragma once
// On a stone: counts it once when it reaches the skip's destination cube ("desCube").
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class stoneRemover : public Behaviour {
  MW_CLASS(stoneRemover)
 public:
  static void describe(ClassBuilder<stoneRemover>& c);

  static constexpr int kProgressPerStone = 10;

  void onTriggerEnter(Collider& other) override;
};

}  // namespace mw
