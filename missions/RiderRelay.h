#pragma once
// On a car that someone has got into: its trigger entries count as the rider's, whose own
// object is put away while seated.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "missions/maincharacter.h"

namespace mw {

class RiderRelay : public Behaviour {
  MW_CLASS(RiderRelay)
 public:
  static void describe(ClassBuilder<RiderRelay>& c);

  Ref<maincharacter> rider{"rider"};

  void onTriggerEnter(Collider& other) override;
};

}  // namespace mw
