#pragma once
// Plays the levelling level as a person at a desktop would: the mouse held on the gas pad,
// the arrow keys on the steering wheel, the gear pad to back out of a corner. It starts
// the level with the mission panel's start button.
#include <string>

#include "engine/core/math.h"
#include "bots/DriverHands.h"
#include "bots/LevelScreen.h"
#include "engine/runtime/level_bot.h"
#include "engine/runtime/object_lookup.h"

namespace mw {

class GameObject;

class Level4Bot : public LevelBot {
 public:
  void frame(Runtime& rt) override;
  bool finished() const override { return won_; }

  /// Game seconds from the bot's first frame to the success dialog (0 until then).
  double secondsToWin() const { return winTime_; }

 private:
  enum class Pedal { Idle, Gas, LiftForGear, PressGear, ReleaseGear };
  GameObject* chooseTarget(Runtime& rt, GameObject& roller);

  Pedal pedal_ = Pedal::Idle;
  bool reversing_ = false;
  int reverseFrames_ = 0;
  int slowFrames_ = 0;
  int straightFrames_ = 0;
  float lastMud_ = 0;  // the mounds' heights summed, last frame
  StartButton start_;
  DriverHands hands_;
  ObjectLookup find_;
  Ref<GameObject> target_;
  double startTime_ = -1;
  double winTime_ = 0;
  bool won_ = false;
};


}  // namespace mw
