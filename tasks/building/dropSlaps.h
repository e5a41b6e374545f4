#pragma once
// Notes in the log when the craft machine touches it.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class dropSlaps : public Behaviour {
  MW_CLASS(dropSlaps)
 public:
  static void describe(ClassBuilder<dropSlaps>& c);
  bool wantsFrameCalls() const override { return false; }
  void onTriggerEnter(Collider& other) override;
};

}  // namespace mw
