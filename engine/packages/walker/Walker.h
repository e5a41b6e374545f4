#pragma once
// The walking character's mover: its character controller walks where the on-screen
// joystick or the keys (W/A/S/D, arrows) point, seen from the view camera; it turns to
// face its way and plays the clip "walk" while it moves and "idle" at rest.
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/fx/particle_system.h"
#include "engine/packages/walker/OnScreenJoystick.h"

namespace mw {

class Walker : public Behaviour {
  MW_CLASS(Walker)
 public:
  static void describe(ClassBuilder<Walker>& c);

  /// The first active one steers (a level may swap one joystick for another).
  std::vector<Ref<OnScreenJoystick>> joysticks;
  /// Up on the stick walks away from this object (the camera); none: along the world's +Z.
  Ref<GameObject> view{"view"};
  /// Plays "walk" and "idle"; none: no clips.
  Ref<Animation> animation{"animation"};
  float speed = 4;         // m/s at full stick
  float turnSpeed = 540;   // degrees per second
  float gravity = 20;      // m/s²

  void update() override;

  /// Where the player points this frame, on the ground, length 0..1.
  vec3 wanted() const { return wanted_; }
  bool walking() const { return walking_; }

 private:
  vec2 stick() const;
  void turnTowards(vec3 direction, float dt);
  void playClip(bool walking);

  vec3 wanted_{0};
  float fallSpeed_ = 0;
  bool walking_ = false;
  bool clipChosen_ = false;
};

}  // namespace mw
