/*
 * Moves a character controller from player input once per frame. The update reads the keys or a
 * joystick, turns that into a ground direction relative to the view, adds the fall, moves the
 * controller and then turns the object towards the wanted direction. The clip is chosen last, from
 * the controller's velocity after the move and not from the input.
 */
#include "engine/packages/walker/Walker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/packages/game_hold.h"
#include "engine/physics/physics.h"

namespace mw {

namespace {
// Ground speed below which the walker counts as standing (m/s).
constexpr float kStandingSpeed = 0.3f;
// Held against the ground while standing on it, so slopes down do not make it hop.
constexpr float kGroundStick = 2;
// The fall speed is capped here (m/s), so a long drop does not make the step per frame grow
// without end.
constexpr float kMaxFall = 50;

}  // namespace

void Walker::describe(ClassBuilder<Walker>& c) {
  c.field("joysticks", &Walker::joysticks)
      .field("view", &Walker::view)
      .field("animation", &Walker::animation)
      .field("speed", &Walker::speed, Range{0, 100})
      .field("turnSpeed", &Walker::turnSpeed, Range{0, 10000})
      .field("gravity", &Walker::gravity, Range{0, 1000});
}

// The keys win over the stick when both are used; both give -1..1 per axis.
vec2 Walker::stick() const {
  if (controlsHeldByGame()) return vec2(0);
  Input& in = Input::get();
  vec2 keys{in.axisRaw("Horizontal"), in.axisRaw("Vertical")};
  // Two keys at once give (1, 1), of length 1.41; normalizing brings this to about (0.71, 0.71),
  // so diagonals are no faster.
  if (keys != vec2(0)) return glm::length(keys) > 1 ? glm::normalize(keys) : keys;
  for (const auto& j : joysticks)
    if (OnScreenJoystick* js = j.get(); js && js->isActiveAndEnabled()) return js->value();
  return vec2(0);
}

void Walker::update() {
  const float dt = gameTime().deltaTime;
  if (dt <= 0) return;
  auto& controller = gameObject().require<CharacterController>();

  const vec2 s = stick();
  vec3 forward{0, 0, 1};
  if (GameObject* v = view.get()) {
    vec3 f = v->transform().forward();
    f.y = 0;
    // Flattened and normalized, a camera that looks down at a slant does not slow the walk. One
    // that looks straight down has no ground heading, so +Z stays.
    if (glm::length(f) > 1e-4f) forward = glm::normalize(f);
  }
  const vec3 rightward{forward.z, 0, -forward.x};
  wanted_ = forward * s.y + rightward * s.x;

  // Contact with the ground resets the speed, so a fall off a ledge starts from 2 and not from
  // what an earlier fall had reached.
  fallSpeed_ = controller.isGrounded() ? kGroundStick : std::min(fallSpeed_ + gravity * dt, kMaxFall);
  controller.move(wanted_ * speed * dt + vec3(0, -fallSpeed_ * dt, 0));
  if (glm::length(wanted_) > 1e-3f) turnTowards(wanted_, dt);

  vec3 v = controller.velocity();
  v.y = 0;
  walking_ = glm::length(v) > kStandingSpeed;
  playClip(walking_);
}

void Walker::turnTowards(vec3 direction, float dt) {
  const float want = std::atan2(direction.x, direction.z) * kRad2Deg;
  const vec3 f = transform().forward();
  const float now = std::atan2(f.x, f.z) * kRad2Deg;
  // The turn takes the shorter way and is limited per frame: at 540 degrees per second and a frame
  // of 0.02 s, at most 10.8 degrees.
  const float turn = std::clamp(deltaAngle(now, want), -turnSpeed * dt, turnSpeed * dt);
  transform().setEulerAngles(vec3(0, now + turn, 0));
}

void Walker::playClip(bool walking) {
  Animation* a = animation.get();
  // A cross-fade starts only when the wanted clip differs from the playing one. The flag forces
  // the first choice, since "walk" not playing does not mean that "idle" is.
  if (!a || (clipChosen_ && walking == a->isPlaying("walk"))) return;
  a->crossFade(walking ? "walk" : "idle", 0.15f);
  clipChosen_ = true;
}

}  // namespace mw
