#pragma once
// The delivery walker: walking into the car ("Cubecollidecar") seats the figure in it and
// hands the controls to the car; reaching the delivery point ("Parkingpizadelivery2") ends
// the level in success 10.2 s later. Once seated the walker is put away, so the car's own
// entries reach it through a `RiderRelay`.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/physics/physics.h"

namespace mw {

class maincharacter : public Behaviour {
  MW_CLASS(maincharacter)
 public:
  static void describe(ClassBuilder<maincharacter>& c);

  static constexpr float kDeliveryDelay = 10.2f;

  Ref<GameObject> canvas, carcamera, joystick, charactersit, arrowcar;
  Ref<GameObject> gas, brake, handbrake, right, left;
  Ref<GameObject> kkmh, rpm, carcontrol, character, arrowmen, pizzalady;

  void onTriggerEnter(Collider& other) override;
  /// A trigger entry made while seated, by the car; `host` runs what follows.
  void enteredBySeat(Collider& other, Behaviour& host);
  bool seated() const { return seated_; }

  Routine lvlcomplete2();

 private:
  void entered(Collider& other, Behaviour& host);
  void getIntoCar(Collider& door);
  void deliver(Behaviour& host);
  bool seated_ = false;
};

}  // namespace mw
