#pragma once
// Flies forward at 0.8 units a game second and is gone 2 s of real time after it was made,
// paused or not.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class Bullet : public Behaviour {
  MW_CLASS(Bullet)
 public:
  static void describe(ClassBuilder<Bullet>& c);

  /// Real seconds since the program started, when the bullet was made.
  float startTime = 0;

  static constexpr float kLifetime = 2;
  static constexpr float kSpeed = 0.8f;

  void start() override;
  void update() override;
};

}  // namespace mw
