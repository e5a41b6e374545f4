#pragma once
// A game controller as the game reads it: its sticks, triggers and buttons stand for the keys
// a desktop player uses, so every level and menu that answers the keys answers the pad.
//   left stick or d-pad left/right: Left / Right (steer)   right trigger: Up (gas)
//   left trigger: Down (brake)   A: R (gear)   Y: C (view)   Start or B: Escape (pause, back)
// and, for the menus' selection, the pad's own keys: the stick or d-pad pushed up, down, left
// or right: PadUp ... PadRight; A: PadA (press); B: PadB (back).
// The window layer feeds it from SDL's game controller; tests and bots feed it directly.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace mw {

enum class PadButton { A, B, Y, Start, DpadLeft, DpadRight, DpadUp, DpadDown, Count };
enum class PadAxis { LeftX, TriggerLeft, TriggerRight, LeftY, Count };

/// "a", "b", "y", "start", "dpleft", "dpright", "dpup", "dpdown" and "leftx", "lefty" (up is
/// negative), "lefttrigger", "righttrigger" (SDL's names, as scripted input writes them);
/// nullopt if unknown.
std::optional<PadButton> padButtonFromName(std::string_view name);
std::optional<PadAxis> padAxisFromName(std::string_view name);

class Gamepad {
 public:
  /// Stick and trigger travel past which they count as held.
  static constexpr float kStickHeld = 0.5f;
  static constexpr float kTriggerHeld = 0.3f;

  void setButton(PadButton b, bool down);
  /// Sticks -1..1 (left negative), triggers 0..1.
  void setAxis(PadAxis a, float value);
  /// The pad is gone: everything it held is let go.
  void release();
  /// The key presses and releases since the last call, in order, for `Input::push`.
  std::vector<InputEvent> takeEvents();
  bool holds(Key k) const { return held_[static_cast<std::size_t>(k)]; }

 private:
  void refresh();

  std::array<bool, static_cast<std::size_t>(PadButton::Count)> buttons_{};
  std::array<float, static_cast<std::size_t>(PadAxis::Count)> axes_{};
  std::array<bool, static_cast<std::size_t>(Key::Count)> held_{};
  std::vector<InputEvent> events_;
};

}  // namespace mw
