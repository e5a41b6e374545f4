/*
 * Drives a joystick through the input queue, as mouse events or, on Android, as touches of one
 * finger. The first push on a stick only presses its centre; later ones drag from there until
 * letGo.
 */
#include "bots/WalkerHands.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"

namespace mw {
namespace {
constexpr int kFinger = 0;

void pointer(Runtime& rt, InputEvent::Kind mouse, InputEvent::Kind touch, vec2 at) {
  const bool android = rt.world().platform() == kPlatformAndroid;
  InputEvent e{android ? touch : mouse};
  e.position = at;
  e.finger = kFinger;
  rt.pushInput(e);
}
}  // namespace

bool WalkerHands::push(Runtime& rt, const std::string& path, vec2 value) {
  GameObject* stick = rt.find(path);
  auto* rect = stick && stick->activeInHierarchy() ? stick->getComponent<RectTransform>() : nullptr;
  if (!rect) return false;
  const vec2 centre = rect->screenCentre();
  if (held_ != path) {
    // The old stick needs its release before the new press, as both use the same finger.
    if (!held_.empty()) letGo(rt);
    pointer(rt, InputEvent::Kind::MouseDown, InputEvent::Kind::TouchBegan, centre);
    held_ = path;
    at_ = centre;
    return true;
  }
  const vec4 r = rect->screenRect();
  const float radius = std::min(r.z, r.w) / 2;
  // Full push is half the shorter side: on a 200 by 160 stick, 1 means 80 pixels.
  at_ = centre + value * radius;
  pointer(rt, InputEvent::Kind::MouseMove, InputEvent::Kind::TouchMoved, at_);
  return true;
}

void WalkerHands::letGo(Runtime& rt) {
  if (held_.empty()) return;
  pointer(rt, InputEvent::Kind::MouseUp, InputEvent::Kind::TouchEnded, at_);
  held_.clear();
}

vec2 WalkerHands::stickFor(vec3 way, vec3 viewForward) {
  vec3 f{viewForward.x, 0, viewForward.z};
  vec3 w{way.x, 0, way.z};
  // A vector with no ground part cannot be normalised, so the stick stays centred.
  if (glm::length(f) < 1e-4f || glm::length(w) < 1e-4f) return vec2(0);
  f = glm::normalize(f);
  w = glm::normalize(w);
  const vec3 right{f.z, 0, -f.x};
  return {glm::dot(w, right), glm::dot(w, f)};
}

}  // namespace mw
