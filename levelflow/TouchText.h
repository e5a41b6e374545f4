#pragma once
// A text that tells the keys on a desktop says what to touch on a touch screen instead: the
// object's Text, its TextMesh, or the hint its HintWhileActive puts on the hint line.
#include <string>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class TouchText : public Behaviour {
  MW_CLASS(TouchText)
 public:
  static void describe(ClassBuilder<TouchText>& c);

  /// What the object's text says on a touch platform.
  std::string text;

  void awake() override;
};

}  // namespace mw
