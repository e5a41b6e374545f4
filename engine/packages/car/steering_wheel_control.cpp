/*
 * Turns a pointer's movement round an on-screen wheel into an angle limited to full lock. Each
 * update gathers the frame's pointers, drops the captured one once it is let go, looks for a new
 * press inside the circle, and runs the angle back towards 0 while nothing holds it. Presses are
 * tested in bottom-up pixels and drawing uses top-down ones, so each works out its own centre.
 */
#include "engine/packages/car/steering_wheel_control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace mw {
namespace {
constexpr int kMouse = -1;

struct Pointer {
  int id;
  vec2 at;
  bool down, held;
};

// The pointers of this frame as one list: the mouse on a desktop, the fingers on Android.
std::vector<Pointer> pointers(const World& world) {
  Input& in = Input::get();
  std::vector<Pointer> out;
  if (world.platform() == kPlatformAndroid) {
    for (const Touch& t : in.touches()) {
      bool alive = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
      out.push_back({t.fingerId, t.position, t.phase == TouchPhase::Began, alive});
    }
  } else {
    out.push_back({kMouse, in.mousePosition(), in.mouseButtonDown(0), in.mouseButton(0)});
  }
  return out;
}

// Clockwise on screen is positive (a right turn), in bottom-up pixels.
float clockwiseAngle(vec2 centre, vec2 at) { return std::atan2(at.x - centre.x, at.y - centre.y) * kRad2Deg; }
}  // namespace

vec2 SteeringWheelControl::screenCentre(const World& world) const {
  vec2 s = referenceToScreenScale(world);
  // The rect is measured from the top and pointers from the bottom, hence the flip: at scale 1 on
  // a 480-pixel-high screen the default rect gives (24 + 80, 480 - (296 + 80)) = (104, 104).
  return {(rect.x + rect.z / 2) * s.x, static_cast<float>(world.screenHeight()) - (rect.y + rect.w / 2) * s.y};
}

float SteeringWheelControl::screenRadius(const World& world) const {
  vec2 s = referenceToScreenScale(world);
  return std::min(rect.z * s.x, rect.w * s.y) / 2;
}

void SteeringWheelControl::update(World& world, float dt) {
  const vec2 c = screenCentre(world);
  const float r = screenRadius(world);
  const auto now = pointers(world);
  if (pointer_) {
    auto it = std::find_if(now.begin(), now.end(), [&](const Pointer& p) { return p.id == *pointer_ && p.held; });
    if (it == now.end()) {
      pointer_.reset();
    } else if (glm::length(it->at - c) > r * 0.1f) {  // too near the hub to tell a direction
      float a = clockwiseAngle(c, it->at);
      // Adding the change since the last sample, not the absolute angle, carries the turn across
      // the wrap: a pointer going from 170 to -170 degrees adds 20.
      angle_ = std::clamp(angle_ + deltaAngle(lastPointerAngle_, a), -maxAngle, maxAngle);
      lastPointerAngle_ = a;
    }
  }
  if (!pointer_) {
    for (const Pointer& p : now)
      if (p.down && glm::length(p.at - c) <= r) {
        pointer_ = p.id;
        // Taking the press as the starting angle keeps the wheel from jumping to the pointer; only
        // later movement turns it.
        lastPointerAngle_ = clockwiseAngle(c, p.at);
        break;
      }
  }
  if (!pointer_) {
    float back = returnSpeed * dt;
    // The limit at 0 prevents overshoot: with 3 degrees left and a step of 6 it stops at 0.
    angle_ = angle_ > 0 ? std::max(0.0f, angle_ - back) : std::min(0.0f, angle_ + back);
  }
}

void SteeringWheelControl::draw(World& world) const {
  const vec2 s = referenceToScreenScale(world);
  const float r = screenRadius(world);
  const vec2 c{(rect.x + rect.z / 2) * s.x, (rect.y + rect.w / 2) * s.y};  // top-down
  Gui::rotateAroundPivot(angle_, c);
  Gui::drawTexture(Gui::Rect{c.x - r, c.y - r, 2 * r, 2 * r}, "steering");
  Gui::resetMatrix();
}

}  // namespace mw
