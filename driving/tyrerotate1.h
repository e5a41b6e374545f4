#pragma once
// Spins a tyre by 10 degrees about its local x axis every frame (per frame, not per second).
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class tyrerotate1 : public Behaviour {
  MW_CLASS(tyrerotate1)
 public:
  static void describe(ClassBuilder<tyrerotate1>& c);
  /// Cleared when a tyre starts; nothing else reads it.
  static bool tyreR;
  void start() override { tyreR = false; }
  void update() override;
};

}  // namespace mw
