#pragma once
// What a bot's hand does with the walker's on-screen joystick: it puts the mouse (or, on
// Android, a finger) on the stick's centre and drags it the way the walker should go.
#include <string>

#include "engine/core/math.h"

namespace mw {

class Runtime;

class WalkerHands {
 public:
  /// Holds the stick at `path` pushed to `value` (-1..1 each way, y up the screen); the
  /// first frame on a stick puts the pointer down on its centre. False when it is not on screen.
  bool push(Runtime& rt, const std::string& path, vec2 value);
  /// Lifts the pointer off the stick it holds.
  void letGo(Runtime& rt);
  /// The stick value that walks toward `way` (on the ground) as seen from `viewForward`.
  static vec2 stickFor(vec3 way, vec3 viewForward);

 private:
  std::string held_;  // the stick under the pointer, "" for none
  vec2 at_{0};
};

}  // namespace mw
