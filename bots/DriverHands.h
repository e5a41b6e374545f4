#pragma once
// What a bot's hands do in a driving level: the feet on the gas, brake and gear pads (the
// mouse held on them), the arrow keys on the steering wheel, other keys, slider knobs
// dragged with the mouse, and a point seen relative to the vehicle.
#include <array>
#include <string>
#include <utility>

#include "bots/CarRoute.h"
#include "engine/core/math.h"
#include "engine/input/input.h"

namespace mw {

class GameObject;
class Runtime;
class Slider;
class Transform;

struct Local {
  float x, z;  // right and ahead of the vehicle, metres
};
Local toLocal(const Transform& vehicle, vec3 world);

/// The pads the feet should be on; the gear pad toggles forward and reverse.
struct Feet {
  bool gas = false, brake = false, reverse = false;
};

class DriverHands {
 public:
  /// `pads`: the path of the level's pads ("Pads", or "HandOver/Pads" in level 3).
  explicit DriverHands(std::string pads = "Pads") : pads_(std::move(pads)) {}

  /// From now on the feet and the steering go through the game controller (triggers, stick,
  /// A for the gear) instead of the on-screen pads and the arrow keys; false goes back to those.
  void useGamepad(bool on) { pad_ = on; }

  /// Moves the feet toward `wanted` with one mouse event a frame: lifts what should be
  /// lifted, changes gear (press and release), then presses. True once they are there.
  bool feet(Runtime& rt, Feet wanted);
  const Feet& feetNow() const { return feet_; }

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
  /// Holds W, S, D and A as a car-package vehicle's `pedals` say.
  void carKeys(Runtime& rt, const CarPedals& pedals);

  /// Drags `slider`'s knob toward `value`, at most `pixelsPerFrame` a frame: takes hold of
  /// the knob first. True once the pointer is there (the knob is still held).
  bool dragToward(Runtime& rt, const Slider& slider, float value, float pixelsPerFrame);
  /// Lets go of a held slider knob.
  void letGoOfTheSlider(Runtime& rt);

 private:
  std::string pad(const char* name) const { return pads_ + "/" + name; }
  void pointer(Runtime& rt, InputEvent::Kind kind, vec2 at);
  /// Where a pointer sets `slider` to `value` (bottom-up pixels).
  static vec2 pointFor(const Slider& slider, float value);

  bool padFeet(Runtime& rt, Feet wanted);

  std::string pads_;
  bool pad_ = false;
  Feet feet_;
  bool gearDown_ = false;
  bool dragging_ = false;
  vec2 pointer_{0};
  std::array<bool, static_cast<std::size_t>(Key::Count)> held_{};
};

}  // namespace mw
