/*
 * Collects queued input events and turns them into one steady state per frame. In beginFrame the
 * previous frame's edges are cleared, the queue is run through apply until an event has to wait,
 * and then tilt and the ramped axes are computed from the resulting keys. Touches, and on Android
 * mouse button 0 as finger 0, go through touchEvent, which can also ask for a postponement.
 * Behaviours then read flags that stay unchanged until the next beginFrame, apart from quit
 * requests and the counters and records that calls update at once.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace mw {
namespace {

// Indexed by the value of Key, so the order must match the enum exactly. A key added there without
// a name here leaves a null pointer at the end, which the comparison in keyFromName cannot take.
constexpr std::array<const char*, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "Escape", "Left", "Right", "Up", "Down", "A", "D", "W", "S", "Space", "Return", "F3", "TiltLeft", "TiltRight",
    "R",      "H",    "C",     "M",     "I",     "K",  "PadUp", "PadDown", "PadLeft", "PadRight", "PadA", "PadB"};

// A digital axis: moves toward its target at this many units per second and back to 0 as fast.
constexpr float kAxisSensitivity = 3.0f;
// How far the tilt keys tip the device (x of the acceleration).
constexpr float kKeyTilt = 0.5f;

// Moves by at most one step and never overshoots. With dt 0.1 the step is 0.3, so holding a key
// gives 0.3, 0.6, 0.9, 1. Reversing at 0.9 drops to 0 first and reaches -0.3 in the same call.
float rampAxis(float value, float target, float dt) {
  if (target != 0 && value != 0 && (target > 0) != (value > 0)) value = 0;  // snap on reversal
  float step = kAxisSensitivity * dt;
  if (value < target) return std::min(target, value + step);
  if (value > target) return std::max(target, value - step);
  return value;
}

bool ended(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
  for (std::size_t i = 0; i < kKeyNames.size(); ++i)
    if (name == kKeyNames[i]) return static_cast<Key>(i);
  return std::nullopt;
}

const char* keyName(Key k) {
  auto i = static_cast<std::size_t>(k);
  return i < kKeyNames.size() ? kKeyNames[i] : "?";
}

std::optional<TouchPhase> touchPhaseFromName(std::string_view name) {
  if (name == "began") return TouchPhase::Began;
  if (name == "moved") return TouchPhase::Moved;
  if (name == "stationary") return TouchPhase::Stationary;
  if (name == "ended") return TouchPhase::Ended;
  if (name == "canceled" || name == "cancelled") return TouchPhase::Canceled;
  return std::nullopt;
}

Input& Input::get() {
  if (World::hasCurrent())
    if (Input* in = World::current().system<Input>()) return *in;
  throw std::logic_error("Input is not installed in this world (call installInput)");
}

Input& installInput(World& world) {
  if (Input* in = world.system<Input>()) return *in;
  return *world.addSystem<Input>();
}

bool Input::mouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseDown_[b]; }
bool Input::mouseButton(int b) const { return b >= 0 && b < 3 && mouseHeld_[b]; }
bool Input::mouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseUp_[b]; }

float Input::axis(std::string_view name) const {
  if (name == "Horizontal") return horizontal_;
  if (name == "Vertical") return vertical_;
  // Each unknown name is logged once, then remembered; the list is mutable so that this const
  // query can add to it.
  if (std::find(unknownAxes_.begin(), unknownAxes_.end(), name) == unknownAxes_.end()) {
    unknownAxes_.emplace_back(name);
    log("Input axis " + std::string(name) + " is not set up");
  }
  return 0;
}

// Opposite keys held together cancel to 0, while two keys for the same direction still count as 1.
// Other names go to axis, which logs them and returns 0.
float Input::axisRaw(std::string_view name) const {
  auto held = [this](Key a, Key b) { return key(a) || key(b); };
  if (name == "Horizontal") return (held(Key::Right, Key::D) ? 1.f : 0.f) - (held(Key::Left, Key::A) ? 1.f : 0.f);
  if (name == "Vertical") return (held(Key::Up, Key::W) ? 1.f : 0.f) - (held(Key::Down, Key::S) ? 1.f : 0.f);
  return axis(name);
}

void Input::vibrate() {
  ++vibrations_;
  // The log line is written when there is no handler or when it returns false; the count has gone
  // up either way.
  if (vibrateHandler_ && vibrateHandler_()) return;
  log("Vibrate (no haptic device)");
}

void Input::openURL(std::string_view url) {
  urls_.emplace_back(url);
  log("Open URL " + std::string(url));
  if (urlHandler_) urlHandler_(urls_.back());
}

Touch* Input::findTouch(int finger) {
  for (Touch& t : touches_)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

// Returns false when the event must wait for the next frame, true when it is dealt with, even if
// it had no effect. An ended touch stays in the list until the next beginFrame, so a finger id can
// be found here after its release.
bool Input::touchEvent(int finger, TouchPhase phase, vec2 position) {
  Touch* t = findTouch(finger);
  bool began = std::find(beganThisFrame_.begin(), beganThisFrame_.end(), finger) != beganThisFrame_.end();
  switch (phase) {
    case TouchPhase::Began:
      if (t && ended(t->phase)) return false;  // lifted this frame: the new touch starts next frame
      if (t) break;                            // already down: treat as a move
      touches_.push_back(Touch{finger, position, vec2(0), TouchPhase::Began});
      beganThisFrame_.push_back(finger);
      return true;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (!t) return true;
      if (began) return false;  // every touch is seen for at least one frame before it ends
      if (ended(t->phase)) return true;
      // Adds up, because several moves may arrive in one frame: x going 10, 14, 20 gives a delta
      // of 10, not 6.
      t->deltaPosition += position - t->position;
      t->position = position;
      t->phase = phase;
      return true;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      break;
  }
  if (!t) return touchEvent(finger, TouchPhase::Began, position);  // a move of an unknown finger starts it
  if (ended(t->phase)) return true;
  // A touch that began this frame keeps the phase Began and a zero delta; only its position
  // follows the finger. Otherwise behaviours would never see it begin.
  if (began) {
    t->position = position;
    return true;
  }
  if (position != t->position) {
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = TouchPhase::Moved;
  }
  return true;
}

// Applies one event; false when it must wait for the next frame (a release of something
// pressed in this same frame, or a press of something released in it).
bool Input::apply(const InputEvent& e, bool android) {
  using K = InputEvent::Kind;
  // Keeps the index inside the three-element button arrays; button 5 is handled as 2.
  const int b = std::clamp(e.button, 0, 2);
  const int k = static_cast<int>(e.key);
  switch (e.kind) {
    case K::MouseDown:
      if (mouseUp_[b]) return false;
      // The touch goes first: if it has to wait, the mouse state is still unchanged and the whole
      // event can be applied again next frame.
      if (android && b == 0 && !touchEvent(0, TouchPhase::Began, e.position)) return false;
      mouse_ = e.position;
      if (!mouseHeld_[b]) mouseDown_[b] = true;
      mouseHeld_[b] = true;
      return true;
    case K::MouseUp:
      if (mouseDown_[b]) return false;
      // Without a held button there is no touch to end, but the release itself is still recorded
      // below.
      if (android && b == 0 && mouseHeld_[0] && !touchEvent(0, TouchPhase::Ended, e.position)) return false;
      mouse_ = e.position;
      mouseUp_[b] = true;
      mouseHeld_[b] = false;
      return true;
    case K::MouseMove:
      if (android && mouseHeld_[0]) touchEvent(0, TouchPhase::Moved, e.position);
      mouse_ = e.position;
      return true;
    case K::TouchBegan: return touchEvent(e.finger, TouchPhase::Began, e.position);
    case K::TouchMoved: return touchEvent(e.finger, TouchPhase::Moved, e.position);
    case K::TouchStationary: return touchEvent(e.finger, TouchPhase::Stationary, e.position);
    case K::TouchEnded: return touchEvent(e.finger, TouchPhase::Ended, e.position);
    case K::TouchCanceled: return touchEvent(e.finger, TouchPhase::Canceled, e.position);
    case K::KeyDown:
      if (k < 0 || k >= static_cast<int>(Key::Count)) return true;
      if (keyUp_[k]) return false;
      if (!keyHeld_[k]) keyDown_[k] = true;  // key repeat is not a new press
      keyHeld_[k] = true;
      return true;
    case K::KeyUp:
      if (k < 0 || k >= static_cast<int>(Key::Count)) return true;
      if (keyDown_[k]) return false;
      // A release without a press still counts: scripts may send only the "up" of a key.
      keyUp_[k] = true;
      keyHeld_[k] = false;
      return true;
    case K::Tilt: sensorTilt_ = e.tilt; return true;
    // The quit flag lasts until cancelQuit, while the close flag is cleared at the next
    // beginFrame.
    case K::Quit: quit_ = true; closeThisFrame_ = true; return true;
  }
  return true;
}

void Input::beginFrame(World& world) {
  std::fill(std::begin(mouseDown_), std::end(mouseDown_), false);
  std::fill(std::begin(mouseUp_), std::end(mouseUp_), false);
  std::fill(std::begin(keyDown_), std::end(keyDown_), false);
  std::fill(std::begin(keyUp_), std::end(keyUp_), false);
  // Ended touches must go before the loop below resets phases, or they would come back as
  // stationary ones.
  std::erase_if(touches_, [](const Touch& t) { return ended(t.phase); });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = vec2(0);
  }
  beganThisFrame_.clear();
  closeThisFrame_ = false;

  const bool android = world.platform() == kPlatformAndroid;
  std::vector<InputEvent> events = std::move(queue_);
  queue_.clear();
  std::size_t i = 0;
  // Stops at the first event that must wait, even if later ones could apply. For KeyDown, KeyUp,
  // MouseMove of one key in one batch, the press applies now and both the release and the move
  // wait, so order is never changed.
  for (; i < events.size(); ++i)
    if (!apply(events[i], android)) break;
  // Everything from the first postponed event on keeps its order for the next frame.
  std::vector<InputEvent> later(events.begin() + static_cast<std::ptrdiff_t>(i), events.end());
  later.insert(later.end(), queue_.begin(), queue_.end());
  queue_ = std::move(later);

  // Starts again from the sensor value each frame, so the key offset does not build up. A sensor x
  // of 0.8 with TiltRight held gives 1.3, clamped to 1.
  tilt_ = sensorTilt_;
  if (key(Key::TiltLeft)) tilt_.x -= kKeyTilt;
  if (key(Key::TiltRight)) tilt_.x += kKeyTilt;
  tilt_.x = std::clamp(tilt_.x, -1.f, 1.f);
  updateAxes(world.time().unscaledDeltaTime);
}

void Input::updateAxes(float dt) {
  horizontal_ = rampAxis(horizontal_, axisRaw("Horizontal"), dt);
  vertical_ = rampAxis(vertical_, axisRaw("Vertical"), dt);
}

// Queued like any other release, so behaviours see the canceled touches and the key-ups.
void Input::releaseAll() {
  // Cancels come before the mouse releases: on Android the later MouseUp then finds finger 0
  // already ended and leaves its phase as Canceled.
  for (const Touch& t : touches_)
    if (!ended(t.phase)) push(InputEvent{InputEvent::Kind::TouchCanceled, t.position, t.fingerId});
  for (int k = 0; k < static_cast<int>(Key::Count); ++k)
    if (keyHeld_[k]) {
      InputEvent e{InputEvent::Kind::KeyUp};
      e.key = static_cast<Key>(k);
      push(e);
    }
  for (int b = 0; b < 3; ++b)
    if (mouseHeld_[b]) {
      // Uses the current mouse position, so the release itself does not move the pointer.
      InputEvent e{InputEvent::Kind::MouseUp, mouse_};
      e.button = b;
      push(e);
    }
}

// The left button wins over touches. The touch used is the oldest still in the list, whatever its
// finger id.
vec2 Input::pointerPosition() const {
  if (mouseButton(0) || mouseButtonDown(0) || touchCount() == 0) return mousePosition();
  return touch(0).position;
}

bool Input::pointerPressed() const {
  if (mouseButtonDown(0)) return true;
  // Only the first touch counts, so a second finger landing while the first stays down is not a
  // press.
  return touchCount() > 0 && touch(0).phase == TouchPhase::Began;
}

}  // namespace mw
