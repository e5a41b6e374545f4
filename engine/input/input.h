#pragma once
// Touches, mouse, keys, the "Horizontal" axis, tilt and vibration; fed by SDL or by scripts.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace mw {

inline constexpr int kPlatformDesktop = 7;
inline constexpr int kPlatformAndroid = 11;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  vec2 position{0};       // bottom-up pixels
  vec2 deltaPosition{0};
  TouchPhase phase = TouchPhase::Began;
};

enum class Key { Escape, Left, Right, Up, Down, A, D, W, S, Space, Return, F3, TiltLeft, TiltRight, Count };

/// One raw event, as SDL or a script delivers it (positions bottom-up pixels).
struct InputEvent {
  enum class Kind { MouseDown, MouseUp, MouseMove, TouchBegan, TouchMoved, TouchStationary, TouchEnded, KeyDown, KeyUp, Tilt, Quit } kind;
  vec2 position{0};
  int finger = 0;
  Key key = Key::Escape;
  vec3 tilt{0};
};

class Input : public EngineSystem {
 public:
  /// The input of the current world.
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
  /// "Horizontal": -1..1 from the arrow keys and A/D.
  float axis(std::string_view name) const;
  /// Device tilt (a sensor, or the tilt keys on a desktop).
  vec3 acceleration() const { return tilt_; }
  bool quitRequested() const { return quit_; }

  void vibrate();
  void openURL(std::string_view url);
  std::vector<std::string> openedURLs() const { return urls_; }

  // ---- fed by the platform layer or by scripts, applied at the next frame start ----
  void push(const InputEvent& e) { queue_.push_back(e); }
  void beginFrame(World& world) override;

 private:
  std::vector<InputEvent> queue_;
  std::vector<Touch> touches_;
  vec2 mouse_{0};
  bool mouseDown_[3]{}, mouseHeld_[3]{}, mouseUp_[3]{};
  bool keyDown_[static_cast<int>(Key::Count)]{};
  bool keyHeld_[static_cast<int>(Key::Count)]{};
  bool keyUp_[static_cast<int>(Key::Count)]{};
  vec3 tilt_{0, 0, 0};
  float horizontal_ = 0;
  bool quit_ = false;
  std::vector<std::string> urls_;
  int frameMouseFinger_ = -1;
};

}  // namespace mw
