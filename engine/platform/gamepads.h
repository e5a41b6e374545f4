#pragma once
// SDL's game controllers, plugged in and pulled out while the game runs: every pad that is
// there drives the one `Gamepad` the game reads, and vibration goes to their rumble.
#include <map>

#include <SDL.h>

#include "engine/input/gamepad.h"

namespace mw {

class Input;

class GamepadDevices {
 public:
  GamepadDevices();
  ~GamepadDevices();
  GamepadDevices(const GamepadDevices&) = delete;
  GamepadDevices& operator=(const GamepadDevices&) = delete;

  /// Takes a controller event (added, removed, axis, button); false for any other event.
  bool handle(const SDL_Event& ev);
  /// Hands the key presses and releases the pads made since the last call to `in`.
  void flushTo(Input& in);
  /// Rumbles every open pad; false when none can.
  bool rumble();
  int connected() const { return static_cast<int>(open_.size()); }
  const Gamepad& pad() const { return pad_; }

 private:
  bool started_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> open_;
  Gamepad pad_;
};

/// A game controller made in the process (SDL's virtual joystick): what is worked on it
/// arrives through SDL's events as a plugged-in pad's would, so a scripted or bot's pad in
/// the window takes the player's whole path. Made after `GamepadDevices`.
class VirtualGamepad {
 public:
  VirtualGamepad();
  ~VirtualGamepad();
  VirtualGamepad(const VirtualGamepad&) = delete;
  VirtualGamepad& operator=(const VirtualGamepad&) = delete;

  /// False when SDL could not attach one (logged).
  bool ok() const { return joystick_ != nullptr; }
  void setButton(PadButton b, bool down);
  /// Sticks -1..1, triggers 0..1, as `Gamepad` takes them.
  void setAxis(PadAxis a, float value);

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

}  // namespace mw
