#pragma once
// Plays the concrete level as a person at a desktop would: START on the mission panel, the
// mouse on the gas, brake and gear pads, the arrow keys on the wheel and S / W on the bucket.
// It scoops a load at the concrete heap, backs out, drives to the formwork, stops, tips the
// load onto the bed, curls up and backs off; twice.
#include <string>

#include "bots/DriverHands.h"
#include "bots/LevelScreen.h"
#include "engine/runtime/level_bot.h"

namespace mw {

class GameObject;

class Level6Bot : public LevelBot {
 public:
  void frame(Runtime& rt) override;
  bool finished() const override { return won_; }

  /// Game seconds from the bot's first frame to the success dialog (0 until then).
  double secondsToWin() const { return winTime_; }
  int loadsPoured() const { return poured_; }

 private:
  enum class Phase { ToHeap, BackOut, ToMixer, Halt, Tip, Settle, Curl, BackOff, Wait };
  /// The pads a foot is on; one mouse event per frame moves the feet toward it.
  struct Feet {
    bool gas = false, brake = false, reverse = false;
  };
  void pedals(Runtime& rt);
  void steerAt(Runtime& rt, vec3 point);
  void enter(Phase p, double now);

  DriverHands hands_;
  Phase phase_ = Phase::ToHeap;
  Feet want_, feet_;
  bool gearClickDown_ = false;
  StartButton start_;
  ObjectLookup find_;
  double phaseStart_ = 0;
  int poured_ = 0;
  double startTime_ = -1;
  double winTime_ = 0;
  bool won_ = false;
};

}  // namespace mw
