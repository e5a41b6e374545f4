#pragma once
// Touches, mouse, keys, the "Horizontal" axis, tilt and vibration; fed by SDL or by scripts.
//
// Events are queued by the window layer or by scripted input and applied together at the
// start of the next frame, so a behaviour sees one consistent state for the whole frame.
// On Android (World::platform() == 11) mouse button 0 is turned into touch 0 here, in one
// place, for SDL and scripted mouse events alike; the window layer must therefore not also
// forward SDL's own mouse-from-touch events (SDL_TOUCH_MOUSEID) as touches.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/engine_system.h"

namespace mw {

inline constexpr int kPlatformDesktop = 7;
inline constexpr int kPlatformAndroid = 11;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  vec2 position{0};       // bottom-up pixels
  vec2 deltaPosition{0};  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

/// The Pad keys are a game controller's alone: its stick or d-pad pushed one way, and its A
/// and B buttons, which the menus read to move and press their selection.
enum class Key {
  Escape, Left, Right, Up, Down, A, D, W, S, Space, Return, F3, TiltLeft, TiltRight, R, H, C, M, I, K,
  PadUp, PadDown, PadLeft, PadRight, PadA, PadB, Count
};

/// "Escape", "Left", ..., "TiltRight", "R", "H", "C", "M", "I", "K", "PadUp", ..., "PadB" (the
/// names scripted input uses); nullopt if unknown.
std::optional<Key> keyFromName(std::string_view name);
const char* keyName(Key k);
/// "began", "moved", "stationary", "ended", "canceled" (also "cancelled").
std::optional<TouchPhase> touchPhaseFromName(std::string_view name);

/// One raw event, as SDL or a script delivers it (positions bottom-up pixels).
struct InputEvent {
  enum class Kind { MouseDown, MouseUp, MouseMove, TouchBegan, TouchMoved, TouchStationary, TouchEnded, KeyDown, KeyUp, Tilt, Quit, TouchCanceled } kind;
  vec2 position{0};
  int finger = 0;
  Key key = Key::Escape;
  vec3 tilt{0};
  int button = 0;  // mouse events: 0 left, 1 right, 2 middle
};

class Input : public EngineSystem {
 public:
  SystemSlot slot() const override { return SystemSlot::Input; }
  /// The input of the current world (throws std::logic_error when none is installed).
  static Input& get();

  // ---- read by behaviours (the state of this frame) ----
  int touchCount() const { return static_cast<int>(touches_.size()); }
  Touch touch(int i) const { return touches_.at(static_cast<std::size_t>(i)); }
  const std::vector<Touch>& touches() const { return touches_; }
  vec2 mousePosition() const { return mouse_; }
  bool mouseButtonDown(int button = 0) const;
  bool mouseButton(int button = 0) const;
  bool mouseButtonUp(int button = 0) const;
  bool keyDown(Key k) const { return keyDown_[static_cast<int>(k)]; }
  bool key(Key k) const { return keyHeld_[static_cast<int>(k)]; }
  bool keyUp(Key k) const { return keyUp_[static_cast<int>(k)]; }
  /// "Horizontal": -1..1 from the arrow keys and A/D ("Vertical": up/down and W/S), ramped
  /// like a digital axis (3 units per second, snapping through 0 on reversal). Unknown: 0.
  float axis(std::string_view name) const;
  /// The primary pointer: the mouse, or the first touch when a finger is down and no button is.
  vec2 pointerPosition() const;
  /// The primary pointer went down this frame: the left button, or a first touch that began.
  bool pointerPressed() const;
  /// The same axes without the ramp: -1, 0 or 1.
  float axisRaw(std::string_view name) const;
  /// Device tilt (a sensor, or the tilt keys on a desktop: x -0.5 / +0.5 while held).
  vec3 acceleration() const { return tilt_; }
  bool quitRequested() const { return quit_; }
  /// The game asks to quit (the window layer ends the loop).
  void requestQuit() { quit_ = true; }
  /// The window was asked to close in this frame (its close button, or the system).
  bool closeRequestedThisFrame() const { return closeThisFrame_; }
  /// A screen that confirms before quitting takes the close over: the loop goes on.
  void cancelQuit() { quit_ = false; }

  /// The system pointer shown or hidden (a dragged object hides it); the window layer applies it.
  void setCursorVisible(bool on) { cursorVisible_ = on; }
  bool cursorVisible() const { return cursorVisible_; }

  /// Haptics through the handler when one is set and succeeds; otherwise one log line.
  void vibrate();
  int vibrationCount() const { return vibrations_; }
  /// Records the URL and hands it to the handler (the window layer opens it in a browser).
  void openURL(std::string_view url);
  std::vector<std::string> openedURLs() const { return urls_; }

  /// Window-layer hooks. The vibrate handler returns false when there is no haptic device.
  void setVibrateHandler(std::function<bool()> h) { vibrateHandler_ = std::move(h); }
  void setOpenURLHandler(std::function<void(const std::string&)> h) { urlHandler_ = std::move(h); }

  // ---- fed by the platform layer or by scripts, applied at the next frame start ----
  void push(const InputEvent& e) { queue_.push_back(e); }
  /// What the next frame start will apply, from every source (a recorder reads it).
  const std::vector<InputEvent>& pending() const { return queue_; }
  void beginFrame(World& world) override;
  /// Releases held keys and buttons and cancels touches at the next frame (focus lost).
  void releaseAll();

 private:
  bool apply(const InputEvent& e, bool android);
  bool touchEvent(int finger, TouchPhase phase, vec2 position);
  Touch* findTouch(int finger);
  void updateAxes(float dt);

  std::vector<InputEvent> queue_;
  std::vector<Touch> touches_;
  std::vector<int> beganThisFrame_;
  vec2 mouse_{0};
  bool mouseDown_[3]{}, mouseHeld_[3]{}, mouseUp_[3]{};
  bool keyDown_[static_cast<int>(Key::Count)]{};
  bool keyHeld_[static_cast<int>(Key::Count)]{};
  bool keyUp_[static_cast<int>(Key::Count)]{};
  vec3 tilt_{0, 0, 0};
  vec3 sensorTilt_{0, 0, 0};
  float horizontal_ = 0;
  float vertical_ = 0;
  bool quit_ = false;
  bool cursorVisible_ = true;
  bool closeThisFrame_ = false;
  int vibrations_ = 0;
  std::vector<std::string> urls_;
  std::function<bool()> vibrateHandler_;
  std::function<void(const std::string&)> urlHandler_;
  mutable std::vector<std::string> unknownAxes_;
};

/// Adds the Input system to `world` (once; a second call returns the first).
Input& installInput(World& world);

}  // namespace mw
