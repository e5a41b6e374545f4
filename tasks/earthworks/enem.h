#pragma once
// Walks its object straight toward `Target` at 1 unit a game second, and stops on it.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class enem : public Behaviour {
  MW_CLASS(enem)
 public:
  static void describe(ClassBuilder<enem>& c);

  Ref<GameObject> Target{"Target"};

  void update() override;
};

}  // namespace mw
