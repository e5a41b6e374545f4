#pragma once
// The truck's goal: entering the destination trigger stops the truck, hides its buttons and
// shows the success dialog 2 s later.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class Level2 : public Behaviour {
  MW_CLASS(Level2)
 public:
  static void describe(ClassBuilder<Level2>& c);

  Ref<GameObject> gas, brake, handbrake, right, left;
  Ref<GameObject> rpm;

  void start() override;
  void onTriggerEnter(Collider& other) override;

  Routine showSuccessDailog();

 private:
  void setButtonImages(bool on);
};

}  // namespace mw
