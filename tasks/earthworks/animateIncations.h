#pragma once
// The 49 guide markers of the smoothing level pulse, all in step, from the first frame.
#include <array>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class animateIncations : public Behaviour {
  MW_CLASS(animateIncations)
 public:
  static void describe(ClassBuilder<animateIncations>& c);
  static constexpr int kMarkers = 49;

  // Index N - 1 holds marker N (the scene fields indi1..indi49).
  std::array<Ref<GameObject>, kMarkers> indi;

  void start() override;
};

}  // namespace mw
