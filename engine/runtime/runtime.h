#pragma once
// A world with every engine facility, its data folder and settings, stepped at a fixed
// delta time with scripted input. The game's executable and every test that runs a scene use it.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/runtime/level_bot.h"
#include "engine/runtime/scripted_input.h"

namespace mw {

class SceneLoader;

struct RuntimeOptions {
  /// Where settings.json and the log file live; empty keeps settings in memory (tests).
  std::filesystem::path dataDir;
  /// The scenes folder (build_list.json, scene files, prefabs/); empty: found by `defaultScenesDir`.
  std::filesystem::path scenesDir;
  int platform = kPlatformDesktop;
  float dt = 1.0f / 60.0f;
  bool silentAudio = true;
  bool logToStdout = false;
  /// Whether a script's "screen" lines size the world's screen (a window keeps its own size).
  bool scriptSetsScreen = true;
  /// Extra installation after the engine facilities (the windowed renderer, test systems).
  std::function<void(World&)> install;
};

/// $XDG_DATA_HOME/marlowick, else ~/.local/share/marlowick.
std::filesystem::path defaultDataDir();
/// The game's tree (scenes/ and assets/), one lookup for the run: $MARLOWICK_SOURCE_DIR, the
/// executable's folder, its ../share/marlowick (an install), the source tree it was built
/// from, the install prefix; else the working folder.
std::filesystem::path gameTreeDir();
/// $MARLOWICK_SCENES, else the game tree's scenes/.
std::filesystem::path defaultScenesDir();
/// $MARLOWICK_ASSETS, else the game tree's assets/ (textures/, sounds/).
std::filesystem::path defaultAssetsDir();
/// "desktop" 7, "android" 11; -1 for anything else.
int platformFromName(std::string_view name);

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  World& world() { return *world_; }
  const RuntimeOptions& options() const { return options_; }
  const std::filesystem::path& dataDir() const { return options_.dataDir; }
  SceneLoader& loader() { return *loader_; }
  float dt() const { return options_.dt; }
  void setDt(float dt) { options_.dt = dt; }

  // ---- scenes ----
  /// Loads at once; false with `lastError()` (the load's message) when it fails.
  bool loadScene(int index);
  bool loadScene(std::string_view name);
  /// "3" or "level3".
  bool loadSceneByArg(std::string_view indexOrName);
  /// Loads a scene written inline (tests); `label` names it in messages.
  bool loadSceneJson(std::string_view json, std::string_view label = "inline scene");
  const std::string& lastError() const { return lastError_; }

  // ---- frames ----
  /// One frame at the fixed delta time: scripted input and the bot first, then the world.
  void step();
  void stepFrames(int n);
  /// The frame that the next `step` runs (frames count from 1, like the world's frame count).
  long long nextFrame() const { return world_->time().frameCount + 1; }

  // ---- input (all applied at the start of the next frame) ----
  /// Press and release (a frame later) on the object's screen position; a missing or
  /// off-screen object is a line in the log.
  void press(std::string_view objectPath);
  void pushInput(const InputEvent& e);
  void addScript(std::vector<ScriptedInput> script);
  /// Reads a scripted-input file; false with `error` naming the line. A FIFO is read until
  /// its writer closes it, for at most `waitMs`.
  static constexpr int kInputWaitMs = 5000;
  bool loadInputFile(const std::filesystem::path& file, std::string& error, int waitMs = kInputWaitMs);
  /// The screen position a press on `objectPath` lands on.
  bool screenPosition(std::string_view objectPath, vec2& out, std::string& why);
  /// Events handed to the input system at the start of the last frame.
  const std::vector<InputEvent>& lastFrameInput() const { return delivered_; }

  /// Writes every input event of the frames that follow to `file` as scripted input, which
  /// `loadInputFile` plays back; false with `error` when the file cannot be written.
  bool recordInputTo(const std::filesystem::path& file, std::string& error);

  /// Works the game controller as a player's hands do; its key presses count in the frame
  /// that runs next (this one, when a bot calls). With an outlet set, the controls go there
  /// instead (the window's virtual controller) and come back as a device's events.
  void pad(PadButton button, bool down);
  void pad(PadAxis axis, float value);
  struct PadOutlet {
    std::function<void(PadButton, bool)> button;
    std::function<void(PadAxis, float)> axis;
  };
  void setPadOutlet(PadOutlet outlet) { padOutlet_ = std::move(outlet); }

  void setBot(std::unique_ptr<LevelBot> bot) { bot_ = std::move(bot); }
  LevelBot* bot() const { return bot_.get(); }

  // ---- inspection ----
  /// Any object by path from the scene root, active or not.
  GameObject* find(std::string_view path) const { return world_->findPathAny(path); }
  std::vector<std::string> logLines() const;
  bool logged(std::string_view line) const;
  std::size_t logCount(std::string_view line) const;
  /// True when some log line contains `part`.
  bool logContains(std::string_view part) const;

 private:
  void applyDue(long long frame);
  void apply(const ScriptedInput& s, long long frame);
  void emit(const InputEvent& e);
  void record(long long frame);

  RuntimeOptions options_;
  std::unique_ptr<World> world_;
  SceneLoader* loader_ = nullptr;
  std::string lastError_;
  std::vector<ScriptedInput> script_;  // sorted by frame
  std::size_t scriptNext_ = 0;
  std::vector<ScriptedInput> queued_;   // from code, for the next frame
  std::vector<std::pair<long long, InputEvent>> later_;  // releases of presses
  std::vector<InputEvent> delivered_;
  std::unique_ptr<LevelBot> bot_;
  std::unique_ptr<std::ofstream> record_;
  Gamepad pad_;  // the pad of scripted "pad" lines and of bots' hands
  PadOutlet padOutlet_;
  std::optional<float> scriptDt_;  // set by a script's "dt" line, it holds from then on
  float recordedDt_ = 0;
  int recordedWidth_ = 0, recordedHeight_ = 0;
  vec2 lastPointer_{0};
  vec2 lastTouch_[10]{};
};

}  // namespace mw
