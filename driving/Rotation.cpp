#include "driving/Rotation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "driving/CarController.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "levelflow/TimeController.h"

namespace mw {

bool Rotation::stopsteer = true;

namespace {
constexpr int kPlatformEditor = 0;
constexpr int kGuiDepth = 2;
constexpr float kReturnStep = 14;  // reference x value, degrees per frame

float refX(float v) { return v / kReferenceWidth * static_cast<float>(world().screenWidth()); }
float refY(float v) { return v / kReferenceHeight * static_cast<float>(world().screenHeight()); }
}  // namespace

void Rotation::describe(ClassBuilder<Rotation>& c) {
  c.classState(&Rotation::stopsteer, true);
  c.field("carScript", &Rotation::carScript)
      .method("Pause", &Rotation::Pause)
      .method("OnUp", &Rotation::OnUp);
}

// ---- creation ----

void Rotation::start() {
  texture_steering = loadTexture("steering");
  steeringRect = drawnRect();
  stx = steeringRect.x;
  sty = steeringRect.y;
  carScript = gameObject().getComponent<CarController>();
  float w = static_cast<float>(texture_steering.width);
  float h = static_cast<float>(texture_steering.height);
  steeringRect2 = {0, sty - 30, refX(w - 10), refY(h + 40)};
  Platform = world().platform();
}

// Both sizes follow the screen width, so the wheel stays round.
Gui::Rect Rotation::drawnRect() const {
  float w = static_cast<float>(texture_steering.width);
  float h = static_cast<float>(texture_steering.height);
  return {refX(30), refY(300), refX(w - 100), refX(h - 100)};
}

vec2 Rotation::centre() const {
  return {stx + steeringRect.width / 2,
          static_cast<float>(world().screenHeight()) - sty - steeringRect.height / 2};
}

// ---- each frame ----

void Rotation::update() {
  if (isPaused) return;
  Input& in = Input::get();
  if (Platform != kPlatformEditor && Platform != kPlatformDesktop) {
    if (in.touchCount() == 0) OnUp();
    for (int i = 0; i < in.touchCount(); ++i) {
      Touch t = in.touch(i);
      if (t.phase == TouchPhase::Began && isInBounds(t.position)) {
        OnDown(t.position);
        steeringTouchPoint = i;
      }
      if (t.phase == TouchPhase::Moved && isInBounds(t.position)) {
        OnDrag(t.position);
      } else if ((t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) && i == steeringTouchPoint) {
        OnUp();
      }
    }
  } else {
    // The keys act at once, not through the ramped axis: a tap is a small correction, a
    // held key reaches full lock in a quarter second, and letting go starts the return.
    float axis = in.axisRaw("Horizontal");
    if (axis != 0) {
      isMouseUp = false;
      total = std::clamp(total + kKeyTurnRate * axis * world().time().unscaledDeltaTime, -kLimit, kLimit);
      writeSteer();
      keySteering_ = true;
    } else if (keySteering_) {
      keySteering_ = false;
      OnUp();
    }
    if (in.mouseButtonDown(0)) OnDown(in.mousePosition());
    if (in.mouseButton(0)) OnDrag(in.mousePosition());
    else if (in.mouseButtonUp(0)) OnUp();
  }
  if (isMouseUp) returnToCentre();
}

void Rotation::returnToCentre() {
  float s = refX(kReturnStep);
  if (total > 0) {
    total -= s;
    if (total < 0) {
      total = 0;
      isMouseUp = false;
    }
    writeSteer();
  } else if (total < 0) {
    total += s;
    if (total > 0) {
      total = 0;
      isMouseUp = false;
    }
    writeSteer();
  }
}

void Rotation::writeSteer() { carScript->steer = total / carScript->divider; }

// ---- the wheel ----

void Rotation::OnDown(vec2 touch) {
  isMouseUp = false;
  p1 = touch;
  angle1 = GetAngleOfLineBetweenTwoPoints(centre(), p1);
}

// The angle is taken at the point of the previous step, so the wheel trails the finger by one step.
void Rotation::OnDrag(vec2 touch) {
  angle2 = GetAngleOfLineBetweenTwoPoints(centre(), p1);
  total = std::clamp(total, -kLimit, kLimit);
  int now = static_cast<int>(angle2);
  int before = static_cast<int>(angle1);
  if (now != before) {
    if (now < 0 && before < 0) {
      total += static_cast<float>(std::abs(now) - std::abs(before));
      writeSteer();
    } else if (now >= 1 && before >= 1) {
      total += static_cast<float>(std::abs(before) - std::abs(now));
      writeSteer();
    }
    // Otherwise the finger crossed the horizontal through the centre: no turn.
  }
  angle1 = angle2;
  p1 = touch;
}

void Rotation::OnUp() {
  isMouseUp = true;
  angle1 = angle2;
}

void Rotation::Pause(bool val) { isPaused = val; }

bool Rotation::isInBounds(vec2 position) const {
  float y = static_cast<float>(world().screenHeight()) - position.y;
  const Gui::Rect& r = steeringRect2;
  return position.x >= r.x && position.x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

float Rotation::GetAngleOfLineBetweenTwoPoints(vec2 a, vec2 b) {
  return std::atan2(b.y - a.y, b.x - a.x) * kRad2Deg;
}

// ---- GUI pass ----

void Rotation::onGUI() {
  total = std::clamp(total, -kLimit, kLimit);
  Gui::setColor(vec4(1, 1, 1, 1));
  Gui::setDepth(kGuiDepth);
  vec2 pivot{stx + steeringRect.width / 2, sty + steeringRect.height / 2};
  Gui::rotateAroundPivot(total, pivot);
  if (stopsteer && !TimeController::isTimeOver && !TimeController::isGamePaused)
    Gui::drawTexture(steeringRect, texture_steering);
  Gui::resetMatrix();
}

}  // namespace mw
