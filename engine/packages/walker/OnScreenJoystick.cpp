/*
 * Follows one captured pointer from its press until it is let go and turns its offset from the
 * centre into a stick value. The update works in bottom-up pixels and stores the knob's offset,
 * which the GUI pass flips to top-down for drawing. Capture, knob and value are reset together, on
 * release and on disabling, so a stick that nobody holds reads 0.
 */
#include "engine/packages/walker/OnScreenJoystick.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/packages/game_hold.h"
#include "engine/ui/ui.h"

namespace mw {
namespace {
constexpr int kMouse = -1;
constexpr float kKnobShare = 0.45f;  // the knob's size against the base's
}  // namespace

void OnScreenJoystick::describe(ClassBuilder<OnScreenJoystick>& c) {
  c.customField("deadZone",
                [](OnScreenJoystick& j, FieldReader& r) {
                  float v = 0;
                  if (!r.read(v)) return false;
                  // Written as a negated range test so that NaN, which fails every comparison, is
                  // refused too. The old value stays when the read fails.
                  if (!(v >= 0 && v < 1)) return r.fail("out of range (0 to below 1)");
                  j.deadZone = v;
                  return true;
                })
      .field("baseColor", &OnScreenJoystick::baseColor)
      .field("knobColor", &OnScreenJoystick::knobColor);
}

vec2 OnScreenJoystick::screenCentre() const { return gameObject().require<RectTransform>().screenCentre(); }

float OnScreenJoystick::screenRadius() const {
  vec4 r = gameObject().require<RectTransform>().screenRect();
  return std::min(r.z, r.w) / 2;
}

void OnScreenJoystick::update() {
  Input& in = Input::get();
  const vec2 c = screenCentre();
  // At least one pixel, because the offset is divided by it below and an empty rect would give 0.
  const float radius = std::max(screenRadius(), 1.0f);
  const RectTransform& rect = gameObject().require<RectTransform>();
  std::optional<vec2> at;
  if (world().platform() == kPlatformAndroid) {
    for (const Touch& t : in.touches()) {
      const bool alive = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
      if (pointer_ && t.fingerId == *pointer_ && alive) at = t.position;
      // Only a press that begins inside the rect captures the stick. After that the finger is
      // followed by its id and may leave the rect.
      if (!pointer_ && t.phase == TouchPhase::Began && rect.contains(t.position)) {
        pointer_ = t.fingerId;
        at = t.position;
      }
    }
  } else if (in.mouseButton(0)) {
    if (!pointer_ && in.mouseButtonDown(0) && rect.contains(in.mousePosition())) pointer_ = kMouse;
    if (pointer_) at = in.mousePosition();
  }
  // No position means that the captured pointer ended or is gone, or that none was captured.
  if (!at) {
    pointer_.reset();
    knob_ = vec2(0);
    value_ = vec2(0);
    return;
  }
  knob_ = *at - c;
  // Pulls the knob back to the rim without changing its direction: an offset of (30, 40) with
  // radius 25 becomes (15, 20), and the value (0.6, 0.8).
  if (float len = glm::length(knob_); len > radius) knob_ *= radius / len;
  value_ = knob_ / radius;
  if (glm::length(value_) < deadZone) value_ = vec2(0);
}

void OnScreenJoystick::onDisable() {
  // Without this a stick hidden in mid-drag would keep its last value for whoever reads it.
  pointer_.reset();
  knob_ = vec2(0);
  value_ = vec2(0);
}

void OnScreenJoystick::onGUI() {
  if (controlsHeldByGame()) return;  // not over the game's dialogs
  const vec4 previous = Gui::color();
  const vec4 r = gameObject().require<RectTransform>().screenRect();  // top-down
  const float radius = std::min(r.z, r.w) / 2;
  const vec2 c{r.x + r.z / 2, r.y + r.w / 2};
  Gui::setColor(baseColor);
  Gui::drawTexture(Gui::Rect{c.x - radius, c.y - radius, 2 * radius, 2 * radius}, "radar");
  const float k = radius * kKnobShare;
  const vec2 at{c.x + knob_.x, c.y - knob_.y};
  Gui::setColor(knobColor);
  Gui::drawTexture(Gui::Rect{at.x - k, at.y - k, 2 * k, 2 * k}, "blip");
  Gui::setColor(previous);
}

}  // namespace mw
