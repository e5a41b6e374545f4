#pragma once
// What every level bot does the same way: START on the mission panel, the time of its run,
// the win read off the success panel, and cached object lookups. A bot writes its play and
// takes the hands it needs (DriverHands) as parts; it registers itself in its own file:
//
//   class Level9Bot : public BotBase { void play(Runtime& rt) override; ... };
//   const BotRegistrar<Level9Bot> registrar("level9");
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/level_bot.h"
#include "engine/runtime/object_lookup.h"

namespace mw {

class GameObject;
class Runtime;

class BotBase : public LevelBot {
 public:
  void frame(Runtime& rt) final;
  bool finished() const override { return won_; }

  /// Game seconds from the bot's first frame to the one that saw the success dialog (0 until then).
  double secondsToWin() const { return winTime_; }
  /// Frames from the bot's first frame to the one that saw the success dialog (0 until then).
  long long framesToWin() const { return winFrames_; }

 protected:
  /// One frame of play: after the mission panel has gone, until the level is won.
  virtual void play(Runtime& rt) = 0;

  /// Any object by path from the scene root, active or not; nullptr when there is none.
  GameObject* find(Runtime& rt, std::string_view path);
  /// The first active object of that name, or nullptr.
  GameObject* findActive(Runtime& rt, std::string_view name);
  /// Game seconds since the bot's first frame.
  double elapsed(Runtime& rt) const;

 private:
  bool successShown(Runtime& rt);
  /// Lifts the keys, the mouse button and the fingers still down, as a player does once the
  /// level is won, so nothing held carries into the result dialogs or the next level.
  static void letGo(Runtime& rt);
  /// True while the mission panel is up; presses START, again every 30 frames when a press
  /// did not land.
  bool stillBriefing(Runtime& rt);

  ObjectLookup lookup_;
  int startRetry_ = 0;
  double startTime_ = -1;
  long long startFrame_ = 0;
  double winTime_ = 0;
  long long winFrames_ = 0;
  bool won_ = false;
};

/// Collects a bot class for its scene when the program starts; `registerBotsClasses()` hands
/// every collected bot to the engine's bot registry.
class BotRegistrations {
 public:
  static void add(std::string scene, LevelBotFactory factory);
  static void installAll();
};

template <class Bot>
struct BotRegistrar {
  explicit BotRegistrar(std::string scene) {
    BotRegistrations::add(std::move(scene), [] { return std::make_unique<Bot>(); });
  }
};

}  // namespace mw
