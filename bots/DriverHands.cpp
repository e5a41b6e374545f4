#include "bots/DriverHands.h"

#include <cmath>

#include "driving/Rotation.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/runtime/runtime.h"

namespace mw {

namespace {
constexpr float kSlack = 6;
}  // namespace

Local toLocal(const Transform& t, vec3 world) {
  vec3 d = world - t.position();
  vec3 f = t.forward();
  vec3 fwd = glm::normalize(vec3(f.x, 0, f.z));
  vec3 right{fwd.z, 0, -fwd.x};
  return {glm::dot(d, right), glm::dot(d, fwd)};
}

bool DriverHands::mouse(Runtime& rt, bool down, const std::string& path) {
  vec2 at;
  std::string why;
  if (!rt.screenPosition(path, at, why)) return false;
  InputEvent e{down ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp};
  e.position = at;
  rt.pushInput(e);
  return true;
}

void DriverHands::hold(Runtime& rt, Key k, bool down) {
  bool& held = held_[static_cast<std::size_t>(k)];
  if (held == down) return;
  held = down;
  InputEvent e{down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp};
  e.key = k;
  rt.pushInput(e);
}

void DriverHands::steerTo(Runtime& rt, const std::string& vehicle, float wantedTotal) {
  if (GameObject* v = rt.find(vehicle)) steerTo(rt, *v, wantedTotal);
}

void DriverHands::steerTo(Runtime& rt, GameObject& vehicle, float wantedTotal) {
  auto* wheel = vehicle.getComponent<Rotation>();
  if (!wheel) return;
  // The wheel follows the keys at once and stops when they are let go.
  const float predicted = wheel->total;
  // A wheel let go runs back to the centre, so a turn is held by keeping the key down up to
  // the wanted angle; straight ahead needs no key at all.
  const bool turnRight = wantedTotal > kSlack, turnLeft = wantedTotal < -kSlack;
  key(rt, true, turnRight ? predicted < wantedTotal : predicted < wantedTotal - (turnLeft ? 2 : 1) * kSlack);
  key(rt, false, turnLeft ? predicted > wantedTotal : predicted > wantedTotal + (turnRight ? 2 : 1) * kSlack);
}

void DriverHands::letGoOfTheKeys(Runtime& rt) {
  key(rt, false, false);
  key(rt, true, false);
}

}  // namespace mw
