#pragma once
// Scripted input: one JSON object per line, applied at the start of its frame.
//   {"frame": 30, "press": "Dialogs/Paused/Resume"}        press, and release a frame later
//   {"frame": 40, "mouse": "down", "at": [712, 64]}         "up" and "move" likewise
//   {"frame": 40, "mouse": "down", "on": "Roller/Pads/Gas"} at that object's screen position
//   {"frame": 41, "touch": 0, "phase": "began", "at": [120, 90]}
//   {"frame": 90, "key": "Escape", "state": "up"}
//   {"frame": 95, "tilt": [0.3, 0, 0]}
//   {"frame": 96, "pad": "a", "state": "down"}              a game controller's button ("up")
//   {"frame": 97, "pad": "righttrigger", "value": 1}        or axis (sticks -1..1, triggers 0..1)
//   {"frame": 1, "dt": 0.0171}     the frames from this one on take this many seconds of game time
//   {"frame": 1, "screen": [1280, 720]}   the screen's size in pixels from this frame on (headless)
// Positions are bottom-up pixels. Blank lines and lines starting with '#' are skipped.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"

namespace mw {

struct ScriptedInput {
  enum class Kind { Press, Pointer, Touch, Key, Tilt, Pad, Step, Screen };
  Kind kind = Kind::Press;
  long long frame = 0;
  InputEvent::Kind event = InputEvent::Kind::MouseDown;  // Pointer, Touch and Key lines
  std::optional<vec2> at;
  std::string on;  // object path, for Press and for Pointer/Touch lines without "at"
  int finger = 0;
  Key key = Key::Escape;
  vec3 tilt{0};
  std::optional<PadButton> padButton;  // Pad lines: a button, with `padDown`
  bool padDown = false;
  std::optional<PadAxis> padAxis;      // or an axis, with `padValue`
  float padValue = 0;
  float dt = 0;              // Step lines
  int width = 0, height = 0; // Screen lines
  int line = 0;  // in its file, for messages; 0 when made in code
};

/// Parses one line; false with `error` saying what is wrong.
bool parseInputLine(std::string_view text, ScriptedInput& out, std::string& error);
/// Parses a whole script; the error names the line.
bool parseInputScript(std::string_view text, std::vector<ScriptedInput>& out, std::string& error);

/// Key by name ("Escape", "Left", "A", ...); false when unknown.
bool keyFromName(std::string_view name, Key& out);

}  // namespace mw
