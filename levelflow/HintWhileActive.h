#pragma once
// Puts its `text` on the step-hint line while its object is active: a scene ties a hint to
// an object that is there only during that step (a button, a panel, a lamp).
#include <string>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class HintWhileActive : public Behaviour {
  MW_CLASS(HintWhileActive)
 public:
  static void describe(ClassBuilder<HintWhileActive>& c);

  std::string text;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace mw
