#pragma once
// Shows the player how to get free when the gas is held but the vehicle does not move
// (pressed against a fence or a mound): the gear, R on the keyboard, backs it out.
#include "driving/CarController.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class StuckHint : public Behaviour {
  MW_CLASS(StuckHint)
 public:
  static void describe(ClassBuilder<StuckHint>& c);

  /// Shown while stuck (for example "Stuck? Press R or the gear pad to back out").
  Ref<GameObject> hint{"hint"};
  /// Seconds of gas without motion before the hint shows.
  float after = 1.2f;
  /// Below this speed (units per second) the vehicle counts as not moving.
  float stillSpeed = 0.6f;

  void start() override;
  void update() override;

 private:
  static constexpr float kLinger = 3;  // seconds the hint stays once the gas is let go
  float stuckFor_ = 0;
  float idleFor_ = 0;
  bool forwardAtHint_ = true;
};

}  // namespace mw
