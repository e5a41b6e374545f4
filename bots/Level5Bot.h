#pragma once
// Plays the watering level as a person at a desktop would: the water switched on with its
// button, the mouse held on the gas pad, the arrow keys on the wheel. It drives up the west half of
// the field and down the east half, then back to any patch the spray missed.
#include <string>

#include "bots/DriverHands.h"
#include "bots/LevelScreen.h"
#include "engine/runtime/level_bot.h"

namespace mw {

class GameObject;

class Level5Bot : public LevelBot {
 public:
  void frame(Runtime& rt) override;
  bool finished() const override { return won_; }

  /// Game seconds from the bot's first frame to the success dialog (0 until then).
  double secondsToWin() const { return winTime_; }

 private:
  enum class Pedal { Idle, Gas, LiftForGear, PressGear, ReleaseGear };
  bool startUp(Runtime& rt);
  GameObject* chooseTarget(Runtime& rt, GameObject& tanker);
  /// The next point of the lane route still ahead, or false once the route is driven.
  bool routePoint(const Transform& tanker, vec3& point);
  void pedals(Runtime& rt);

  DriverHands hands_;
  Pedal pedal_ = Pedal::Idle;
  bool reversing_ = false;
  int reverseFrames_ = 0;
  int slowFrames_ = 0;
  int waitFrames_ = 0;
  ObjectLookup find_;
  std::size_t routeNext_ = 0;
  std::string target_;
  double startTime_ = -1;
  double winTime_ = 0;
  bool won_ = false;
};

}  // namespace mw
