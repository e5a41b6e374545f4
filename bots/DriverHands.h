#pragma once
// What a bot's hands do in a driving level: hold and lift the pads with the mouse, turn the
// steering wheel with the arrow keys, and see a point relative to the vehicle.
#include <array>
#include <string>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace mw {

class GameObject;
class Runtime;
class Transform;

struct Local {
  float x, z;  // right and ahead of the vehicle, metres
};
Local toLocal(const Transform& vehicle, vec3 world);

class DriverHands {
 public:
  /// Mouse down or up on an on-screen object (by path); false when it is not on screen.
  bool mouse(Runtime& rt, bool down, const std::string& path);
  /// Holds or lets go of the Left or Right arrow key.
  void key(Runtime& rt, bool right, bool down) { hold(rt, right ? Key::Right : Key::Left, down); }
  /// Holds or lets go of a key (nothing happens when it already is so).
  void hold(Runtime& rt, Key k, bool down);
  /// Turns the wheel of `vehicle` with the keys toward `wantedTotal` degrees, and holds it
  /// there against its return to the centre.
  void steerTo(Runtime& rt, const std::string& vehicle, float wantedTotal);
  void steerTo(Runtime& rt, GameObject& vehicle, float wantedTotal);
  void letGoOfTheKeys(Runtime& rt);

 private:
  std::array<bool, static_cast<std::size_t>(Key::Count)> held_{};
};

}  // namespace mw
