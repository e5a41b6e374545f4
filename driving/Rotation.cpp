#include "driving/Rotation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "driving/CarController.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "levelflow/TimeController.h"

namespace mw {

bool Rotation::stopsteer = true;
SteerMode Rotation::mode_ = SteerMode::Wheel;
unsigned long long Rotation::modeScene_ = 0;

namespace {
constexpr int kPlatformEditor = 0;
constexpr int kGuiDepth = 2;
constexpr float kReturnStep = 14;  // reference x value, degrees per frame
// Centres of the steering pads, reference x from the left edge.
constexpr float kLeftPadX = 66;
constexpr float kRightPadX = 168;

// Scales a length from the reference layout to this screen: at twice the reference width, refX(30)
// gives 60 pixels.
float refX(float v) { return v / kReferenceWidth * static_cast<float>(world().screenWidth()); }
float refY(float v) { return v / kReferenceHeight * static_cast<float>(world().screenHeight()); }
}  // namespace

void Rotation::describe(ClassBuilder<Rotation>& c) {
  c.classState(&Rotation::stopsteer, true);
  c.classState(&Rotation::mode_, SteerMode::Wheel);
  c.classState(&Rotation::modeScene_, 0ull);
  c.field("carScript", &Rotation::carScript)
      .field("leftPad", &Rotation::leftPad)
      .field("rightPad", &Rotation::rightPad)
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
  placePad(leftPad, kLeftPadX);
  placePad(rightPad, kRightPadX);
}

// At the left screen edge, where the wheel is drawn in its own mode, at the pad's own
// height and depth on the pad camera.
void Rotation::placePad(const Ref<GameObject>& pad, float referenceX) {
  GameObject* o = pad.get();
  if (!o) return;
  Camera& cam = *carScript->hcamera;
  vec3 screen = cam.worldToScreenPoint(o->transform().position());
  screen.x = refX(referenceX);
  o->transform().setPosition(cam.screenToWorldPoint(screen));
}

// Both sizes follow the screen width, so the wheel stays round.
Gui::Rect Rotation::drawnRect() const {
  float w = static_cast<float>(texture_steering.width);
  float h = static_cast<float>(texture_steering.height);
  return {refX(30), refY(300), refX(w - 100), refX(h - 100)};
}

vec2 Rotation::centre() const {
  // Flips y from top-down to bottom-up: with a screen height of 1000, sty 300 and a wheel 200
  // high, the centre lies at 1000 - 300 - 100 = 600.
  return {stx + steeringRect.width / 2,
          static_cast<float>(world().screenHeight()) - sty - steeringRect.height / 2};
}

// ---- each frame ----

void Rotation::update() {
  if (isPaused) return;
  Input& in = Input::get();
  const SteerMode mode = steerMode(world());
  if (mode != shownMode_) {
    shownMode_ = mode;
    OnUp();  // a new mode starts from a wheel on its way back to the centre
  }
  showPads(mode == SteerMode::Buttons && carScript->enabled());
  const bool desktop = Platform == kPlatformEditor || Platform == kPlatformDesktop;

  // Keys and pads act at once, not through the ramped axis: a tap is a small correction, a
  // held key or pad reaches full lock in a quarter second, and letting go starts the return.
  float held = desktop ? in.axisRaw("Horizontal") : 0.0f;
  if (mode == SteerMode::Buttons) held = std::clamp(held + padsHeld(), -1.0f, 1.0f);
  if (held != 0) {
    isMouseUp = false;
    total = std::clamp(total + kKeyTurnRate * held * world().time().unscaledDeltaTime, -kLimit, kLimit);
    writeSteer();
    heldSteering_ = true;
  } else if (heldSteering_) {
    heldSteering_ = false;
    OnUp();
  }

  if (mode == SteerMode::Wheel && !desktop) {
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
  } else if (mode == SteerMode::Wheel) {
    if (in.mouseButtonDown(0)) OnDown(in.mousePosition());
    if (in.mouseButton(0)) OnDrag(in.mousePosition());
    else if (in.mouseButtonUp(0)) OnUp();
  } else if (mode == SteerMode::Tilt && held == 0) {
    followTilt();
  }
  if (isMouseUp) returnToCentre();
}

// The wheel stands where the tilt puts it, reached at the keys' rate so a jolt of the
// device does not throw the vehicle.
void Rotation::followTilt() {
  const float tilt = std::clamp(Input::get().acceleration().x / kTiltForFullLock, -1.0f, 1.0f);
  const float step = kKeyTurnRate * world().time().unscaledDeltaTime;
  const float target = tilt * kLimit;
  isMouseUp = false;
  total = total < target ? std::min(target, total + step) : std::max(target, total - step);
  writeSteer();
}

// -1 while a pointer rests on the left pad, 1 on the right one, 0 on both or neither.
float Rotation::padsHeld() const {
  if (!leftPad.get() && !rightPad.get()) return 0;
  Input& in = Input::get();
  bool left = false, right = false;
  auto look = [&](vec2 at) {
    left = left || padHeldAt(at, leftPad.get());
    right = right || padHeldAt(at, rightPad.get());
  };
  if (Platform == kPlatformEditor || Platform == kPlatformDesktop) {
    if (in.mouseButton(0)) look(in.mousePosition());
  } else {
    for (const Touch& t : in.touches())
      if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) look(t.position);
  }
  return (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
}

bool Rotation::padHeldAt(vec2 screenPoint, const GameObject* pad) const {
  if (!pad || !pad->activeInHierarchy()) return false;
  Ray r = carScript->hcamera->screenPointToRay(screenPoint);
  RaycastHit hit;
  return Physics::raycast(r.origin, r.direction, hit) && hit.gameObject() == pad;
}

void Rotation::showPads(bool on) {
  for (const Ref<GameObject>* pad : {&leftPad, &rightPad})
    if (GameObject* o = pad->get(); o && o->activeSelf() != on) o->setActive(on);
}

// A wheel switched off (its vehicle left, a crane set on its jacks) leaves no pads behind.
void Rotation::onDisable() { showPads(false); }

// Steps total towards 0 and stops at it instead of swinging past. With a step of 14, a total of 30
// goes to 16, 2 and then 0, where clearing isMouseUp ends the run.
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
  // Takes the grabbing point as the starting angle, so the wheel does not jump to the finger.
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
    // Going clockwise lowers the angle in both halves. Below the centre, -40 to -50 adds 50 - 40 =
    // 10; above it, 50 to 40 also adds 10.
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

SteerMode Rotation::steerMode(const World& world) {
  return modeScene_ == world.sceneUnloads() ? mode_ : SteerMode::Wheel;
}

void Rotation::setSteerMode(const World& world, SteerMode mode) {
  mode_ = mode;
  modeScene_ = world.sceneUnloads();
}

bool Rotation::isInBounds(vec2 position) const {
  // The pointer's y is flipped to match the top-down rectangle.
  float y = static_cast<float>(world().screenHeight()) - position.y;
  const Gui::Rect& r = steeringRect2;
  return position.x >= r.x && position.x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

// Ranges from -180 to 180 degrees, positive when b lies above a; OnDrag() relies on that sign to
// tell the halves apart.
float Rotation::GetAngleOfLineBetweenTwoPoints(vec2 a, vec2 b) {
  return std::atan2(b.y - a.y, b.x - a.x) * kRad2Deg;
}

// ---- GUI pass ----

void Rotation::onGUI() {
  // Like the car package's controller, the wheel of the vehicle that drives takes SET's choice.
  if (carScript->enabled()) {
    const SteerMode before = steerMode(world());
    bool byAccelerometer = before == SteerMode::Tilt, byWheel = before == SteerMode::Wheel;
    TimeController::consumeControlRequests(byAccelerometer, byWheel);
    setSteerMode(world(), steerModeOf(byAccelerometer, byWheel));
  }
  total = std::clamp(total, -kLimit, kLimit);
  Gui::setColor(vec4(1, 1, 1, 1));
  Gui::setDepth(kGuiDepth);
  vec2 pivot{stx + steeringRect.width / 2, sty + steeringRect.height / 2};
  Gui::rotateAroundPivot(total, pivot);
  if (stopsteer && steerMode(world()) == SteerMode::Wheel && !TimeController::isTimeOver &&
      !TimeController::isGamePaused)
    Gui::drawTexture(steeringRect, texture_steering);
  Gui::resetMatrix();
}

}  // namespace mw
