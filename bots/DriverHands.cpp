/*
 * Turns what a bot wants into input: pedals and gear by on-screen controls or gamepad, keys,
 * steering to a wheel angle, and slider drags. The remembered feet, keys and pointer decide what
 * is sent next, so they must stay in step with the events. Pedals and drags take several frames;
 * the bot repeats the call until it returns true.
 */
#include "bots/DriverHands.h"

#include <algorithm>
#include <cmath>

#include "driving/Rotation.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"

namespace mw {

namespace {
constexpr float kSlack = 6;
}  // namespace

// Flattens the forward direction onto the ground, so height and tilt do not matter; forward must
// not point straight up or down. For a transform at the origin facing +z, the point (3, 0, 10)
// gives 3 to the right and 10 ahead.
Local toLocal(const Transform& t, vec3 world) {
  vec3 d = world - t.position();
  vec3 f = t.forward();
  vec3 fwd = glm::normalize(vec3(f.x, 0, f.z));
  vec3 right{fwd.z, 0, -fwd.x};
  return {glm::dot(d, right), glm::dot(d, fwd)};
}

// At most one pointer action a call: pedals up first, then the gear, then pedals down. Going from
// gas forward to gas in reverse takes gas up, gear down, gear up and gas down; the fifth call
// finds nothing to do and returns true.
bool DriverHands::feet(Runtime& rt, Feet wanted) {
  if (pad_) return padFeet(rt, wanted);
  if (gearDown_) {
    mouse(rt, false, pad("Gear"));
    gearDown_ = false;
    feet_.reverse = !feet_.reverse;
    return false;
  }
  const bool gearWrong = wanted.reverse != feet_.reverse;
  if (feet_.gas && (!wanted.gas || gearWrong)) {
    mouse(rt, false, pad("Gas"));
    feet_.gas = false;
  } else if (feet_.brake && (!wanted.brake || gearWrong)) {
    mouse(rt, false, pad("Brake"));
    feet_.brake = false;
  } else if (gearWrong) {
    // mouse fails when the control has no screen position; the state then stays unset and the next
    // call tries again.
    gearDown_ = mouse(rt, true, pad("Gear"));
  } else if (wanted.gas && !feet_.gas) {
    feet_.gas = mouse(rt, true, pad("Gas"));
  } else if (wanted.brake && !feet_.brake) {
    feet_.brake = mouse(rt, true, pad("Brake"));
  } else {
    return true;
  }
  return false;
}

// The same order as on the screen: the gear changes (A pressed, then let go) with both
// triggers released.
bool DriverHands::padFeet(Runtime& rt, Feet wanted) {
  if (gearDown_) {
    rt.pad(PadButton::A, false);
    gearDown_ = false;
    feet_.reverse = !feet_.reverse;
    return false;
  }
  const bool gearWrong = wanted.reverse != feet_.reverse;
  // A wrong gear zeroes both triggers in the call that presses A. The second call lets go of A,
  // and the third sets the wanted pedals and returns true.
  feet_.gas = wanted.gas && !gearWrong;
  feet_.brake = wanted.brake && !gearWrong;
  rt.pad(PadAxis::TriggerRight, feet_.gas ? 1.0f : 0.0f);
  rt.pad(PadAxis::TriggerLeft, feet_.brake ? 1.0f : 0.0f);
  if (gearWrong) {
    rt.pad(PadButton::A, true);
    gearDown_ = true;
  }
  return !gearWrong;
}

bool DriverHands::mouse(Runtime& rt, bool down, const std::string& path) {
  vec2 at;
  std::string why;
  if (!rt.screenPosition(path, at, why)) return false;
  pointer(rt, down ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp, at);
  return true;
}

void DriverHands::pointer(Runtime& rt, InputEvent::Kind kind, vec2 at) {
  InputEvent e{kind};
  e.position = at;
  pointer_ = at;
  rt.pushInput(e);
}

void DriverHands::hold(Runtime& rt, Key k, bool down) {
  bool& held = held_[static_cast<std::size_t>(k)];
  // Only changes are sent, so a bot may repeat its wishes every frame.
  if (held == down) return;
  held = down;
  if (pad_ && (k == Key::Left || k == Key::Right)) {  // the stick, full over or back to the middle
    const bool left = held_[static_cast<std::size_t>(Key::Left)], right = held_[static_cast<std::size_t>(Key::Right)];
    // Both directions held cancel out to the middle; letting go of one swings the stick to the
    // other.
    rt.pad(PadAxis::LeftX, left == right ? 0.0f : right ? 1.0f : -1.0f);
    return;
  }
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
  // The gap between the two limits keeps the keys from fighting. For 90, right is held below 90
  // and left only above 90 + 2 * 6 = 102; for 0, right is held below -6 and left above 6.
  key(rt, true, turnRight ? predicted < wantedTotal : predicted < wantedTotal - (turnLeft ? 2 : 1) * kSlack);
  key(rt, false, turnLeft ? predicted > wantedTotal : predicted > wantedTotal + (turnRight ? 2 : 1) * kSlack);
}

void DriverHands::carKeys(Runtime& rt, const CarPedals& pedals) {
  hold(rt, Key::W, pedals.gas);
  hold(rt, Key::S, pedals.brake);
  hold(rt, Key::D, pedals.right);
  hold(rt, Key::A, pedals.left);
}

void DriverHands::letGoOfTheKeys(Runtime& rt) {
  key(rt, false, false);
  key(rt, true, false);
}

vec2 DriverHands::pointFor(const Slider& s, float value) {
  const auto* rect = s.gameObject().getComponent<RectTransform>();
  vec4 r = rect->screenRect();
  // Equal limits give 0 instead of a division by zero, and values outside the range go to an end.
  // On a 0 to 10 slider 2.5 gives t = 0.25: with the rect at x = 100 and 200 wide, that is x = 150
  // left to right, 250 right to left.
  float t = s.maxValue == s.minValue ? 0 : std::clamp((value - s.minValue) / (s.maxValue - s.minValue), 0.0f, 1.0f);
  float h = static_cast<float>(s.gameObject().world().screenHeight());
  switch (s.direction) {
    case Slider::Direction::LeftToRight: return {r.x + t * r.z, h - (r.y + r.w / 2)};
    case Slider::Direction::RightToLeft: return {r.x + (1 - t) * r.z, h - (r.y + r.w / 2)};
    case Slider::Direction::TopToBottom: return {r.x + r.z / 2, h - (r.y + t * r.w)};
    case Slider::Direction::BottomToTop: return {r.x + r.z / 2, h - (r.y + (1 - t) * r.w)};
  }
  return {0, 0};
}

bool DriverHands::dragToward(Runtime& rt, const Slider& s, float value, float pixelsPerFrame) {
  if (!dragging_) {  // take hold of the knob
    // Takes hold where the knob is now, so the value does not jump; the movement starts with the
    // next call.
    pointer(rt, InputEvent::Kind::MouseDown, pointFor(s, s.value()));
    dragging_ = true;
    return false;
  }
  vec2 d = pointFor(s, value) - pointer_;
  float len = glm::length(d);
  // Within half a pixel counts as there. The button stays down until letGoOfTheSlider.
  if (len < 0.5f) return true;
  // Capped at the whole distance so it cannot overshoot: 50 pixels at 20 a frame go as 20, 20 and
  // 10.
  pointer(rt, InputEvent::Kind::MouseMove, pointer_ + d * std::min(1.0f, pixelsPerFrame / len));
  return false;
}

void DriverHands::letGoOfTheSlider(Runtime& rt) {
  if (!dragging_) return;
  pointer(rt, InputEvent::Kind::MouseUp, pointer_);
  dragging_ = false;
}

}  // namespace mw
