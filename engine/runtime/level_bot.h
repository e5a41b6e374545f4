#pragma once
// Level bots: play a scene through the input a player has (presses, keys, touches, tilt).
// A bot may read where things are in order to steer; it never sets game state.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

class Runtime;

class LevelBot {
 public:
  virtual ~LevelBot() = default;
  /// Called before each frame; gives input through `rt.press`, `rt.pushInput`, ...
  virtual void frame(Runtime& rt) = 0;
  /// True once the bot has nothing more to do (the run may stop).
  virtual bool finished() const { return false; }
  /// Whether the bot can play with the input paths of `platform` (7 desktop, 11 Android).
  /// Bots steer with the mouse and keys unless they say they can use touches.
  virtual bool playsOn(int platform) const { return platform != 11; }
};

using LevelBotFactory = std::function<std::unique_ptr<LevelBot>()>;

/// Registers the bot for scene `sceneName` (a later registration replaces an earlier one).
void registerLevelBot(std::string sceneName, LevelBotFactory factory);
/// A new bot for the scene, or nullptr when none is registered.
std::unique_ptr<LevelBot> makeLevelBot(std::string_view sceneName);
std::vector<std::string> levelBotScenes();

}  // namespace mw
