#include "bots/DriverHands.h"

#include <cmath>

#include "driving/Rotation.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/runtime/runtime.h"

namespace mw {

namespace {
constexpr float kKeyStep = 8;   // degrees of wheel per frame at full axis
constexpr float kAxisRamp = 3;  // axis units per second, up and down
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
  GameObject* v = rt.find(vehicle);
  auto* wheel = v ? v->getComponent<Rotation>() : nullptr;
  if (!wheel) return;
  float axis = Input::get().axis("Horizontal");
  float perFrame = kAxisRamp * rt.dt();
  float coast = kKeyStep * axis * std::abs(axis) / (2 * perFrame);
  float predicted = wheel->total + coast;
  key(rt, true, predicted < wantedTotal - kSlack);
  key(rt, false, predicted > wantedTotal + kSlack);
}

void DriverHands::letGoOfTheKeys(Runtime& rt) {
  key(rt, false, false);
  key(rt, true, false);
}

}  // namespace mw
