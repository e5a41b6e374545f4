#pragma once
// Keeps telling its object's audio source to play, every frame (a looping site sound).
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class s : public Behaviour {
  MW_CLASS(s)
 public:
  static void describe(ClassBuilder<s>&) {}
  void update() override;
};

}  // namespace mw
