#pragma once
// Plays the first level as a person at a desktop would: START on the mission panel, DIG on
// the excavator's joystick, then the dumper on the gas pad and the arrow keys up to the
// green flag, the brake pad to stop on it, and TIP until the plot is covered.
#include <string>

#include "engine/core/math.h"
#include "bots/DriverHands.h"
#include "engine/runtime/level_bot.h"
#include "engine/runtime/object_lookup.h"

namespace mw {

class GameObject;

class Level3Bot : public LevelBot {
 public:
  void frame(Runtime& rt) override;
  bool finished() const override { return won_; }

  /// Game seconds from the bot's first frame to the success dialog (0 until then).
  double secondsToWin() const { return winTime_; }

 private:
  enum class Step { Start, Dig, WaitForDumper, Drive, Brake, Tip, Unload };
  void drive(Runtime& rt, GameObject& dumper, GameObject& flag);
  bool retry(int frames);

  Step step_ = Step::Start;
  int wait_ = 0;
  DriverHands hands_;
  ObjectLookup find_;
  double startTime_ = -1;
  double winTime_ = 0;
  bool won_ = false;
};

}  // namespace mw
