#pragma once
// Plays the crane level as a person at a desktop would: drives to the yellow mark with the
// gas and brake pads, presses FIX, drags the ARM and ROPE sliders to hook a pillar, lifts it,
// presses DRIVE, backs the crane up with the gear pad until the pillar reaches the green cube.
#include <string>

#include "engine/core/math.h"
#include "engine/runtime/level_bot.h"
#include "engine/runtime/object_lookup.h"

namespace mw {

class GameObject;
class Slider;

class Level7Bot : public LevelBot {
 public:
  void frame(Runtime& rt) override;
  bool finished() const override { return won_; }

  /// Game seconds from the bot's first frame to the success dialog (0 until then).
  double secondsToWin() const { return winTime_; }

 private:
  enum class Stage { Start, Drive, Brake, Fix, Reach, Lower, Lift, Free, Gear, Reverse, Wait };
  void mouse(Runtime& rt, int kind, vec2 at);
  void pad(Runtime& rt, int kind, const std::string& path);
  void steer(Runtime& rt, GameObject& crane, bool reversing);
  void key(Runtime& rt, int which, bool down);
  /// Where a pointer sets `slider` to `value` (bottom-up pixels).
  static vec2 pointFor(const Slider& slider, float value);
  /// Drags the held slider knob toward `value`, a few pixels a frame; true once there.
  bool dragToward(Runtime& rt, const Slider& slider, float value, float pixelsPerFrame);

  Stage stage_ = Stage::Start;
  int wait_ = 0;
  bool dragging_ = false;
  vec2 pointer_{0};
  float reach_ = 0;
  bool held_[2] = {false, false};  // Left, Right
  ObjectLookup find_;
  double startTime_ = -1;
  double winTime_ = 0;
  bool won_ = false;
};

}  // namespace mw
