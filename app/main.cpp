// marlowick: the game window, the headless runner, the bots and the scene checker.
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "app/game_classes.h"
#include "engine/core/game_time.h"
#include "engine/core/log.h"
#include "engine/runtime/level_bot.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene_loader.h"
#if __has_include("engine/platform/window_loop.h")
#include "engine/platform/window_loop.h"
// Set only when the header is there. In runWindow an undefined macro counts as 0 in #if, so a
// build without the window loop still compiles and takes the headless branch.
#define MW_WINDOW_HEADER 1
#endif

namespace {

// Exit codes.
constexpr int kOk = 0;
constexpr int kSceneFailed = 1;   // a scene did not load (or --check-scenes found errors)
constexpr int kUsage = 2;         // bad command line or input file
constexpr int kNoWindow = 3;      // a window was needed (--screenshot) and none can be opened
constexpr int kNoBot = 4;         // --bot for a scene without a bot
constexpr int kWindowFailed = 5;  // the window or its GL context failed
constexpr int kBotUnfinished = 6; // the bot ran out of frames without finishing its level

// The command line as parsed, with defaults for options left out. main checks it before any run
// starts; the run functions take it const and rely on those checks.
struct Options {
  bool headless = false;
  bool bot = false;
  bool pad = false;
  bool checkScenes = false;
  bool fullscreen = false;
  bool frameTimes = false;
  bool unpaced = false;
  bool summary = false;
  std::string scene = "0";
  // -1 means not given, which is why the option's check refuses negative numbers. Headless, an
  // explicit 0 runs no frames.
  int frames = -1;
  float dt = 1.0f / 60.0f;
  std::string platform = "desktop";
  std::string input;
  std::string record;
  std::string dataDir;
  std::string scenesDir;
  std::string screenshot;
  std::string size;
  // Filled by main from size once it has been checked; a width of 0 leaves the window at its
  // default size.
  int width = 0, height = 0;
};

// A variable that is set but empty does not count as a display. Both runWindow and its fallback
// messages rely on this answer.
bool haveDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#endif
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* s = std::getenv(v); s && *s) return true;
  // An explicit SDL driver (offscreen for screenshots without an X server) counts too.
  if (const char* s = std::getenv("SDL_VIDEODRIVER"); s && std::string(s) == "offscreen") return true;
  return false;
}

// headless says how the run really goes, not what the flag said: runWindow falls back to
// runHeadless without a display, and that run must still get silent audio and the stdout log.
mw::RuntimeOptions runtimeOptions(const Options& o, bool headless) {
  mw::RuntimeOptions r;
  r.dataDir = o.dataDir.empty() ? mw::defaultDataDir() : std::filesystem::path(o.dataDir);
  if (!o.scenesDir.empty()) r.scenesDir = o.scenesDir;
  r.platform = mw::platformFromName(o.platform);
  r.dt = o.dt;
  r.silentAudio = headless;
  // With --summary stdout is kept for the single closing line; runHeadless sends the log to a file
  // instead.
  r.logToStdout = headless && !o.summary;
  r.scriptSetsScreen = headless;  // a window keeps its own size when it plays a record back
  return r;
}

// The scripted input, the first scene and the bot, the same for the window and headless runs;
// kOk or the exit code of what failed.
int prepare(mw::Runtime& rt, const Options& o) {
  // Playback and recording are set up before the scene loads, so both are in place from the first
  // frame on. A bad file also ends the run before any loading is done.
  if (!o.input.empty()) {
    std::string err;
    if (!rt.loadInputFile(o.input, err)) {
      std::cerr << "marlowick: " << err << "\n";
      return kUsage;
    }
  }
  if (!o.record.empty()) {
    std::string err;
    if (!rt.recordInputTo(o.record, err)) {
      std::cerr << "marlowick: " << err << "\n";
      return kUsage;
    }
  }
  if (!rt.loadSceneByArg(o.scene)) {
    std::cerr << "marlowick: scene " << o.scene << " did not load:\n" << rt.lastError() << "\n";
    return kSceneFailed;
  }
  if (o.bot) {
    // The bot is looked up by the active scene's name, not by the --scene argument, which may be a
    // build index. That is why the scene must load first. An active scene called level4 gives
    // level4, or level4/gamepad with --pad.
    const std::string scene = rt.world().scenes().activeName();
    // The level's player with a game controller in the hands is registered beside it.
    const std::string name = o.pad ? scene + "/gamepad" : scene;
    auto bot = mw::makeLevelBot(name);
    if (!bot) {
      std::cerr << "marlowick: no level bot " << (o.pad ? "that plays with a game controller " : "") << "for scene \""
                << scene << "\"";
      auto names = mw::levelBotScenes();
      if (!names.empty()) {
        std::cerr << " (bots exist for:";
        for (auto& n : names) std::cerr << " " << n;
        std::cerr << ")";
      }
      std::cerr << "\n";
      return kNoBot;
    }
    // Asked of the world rather than of the option, so the bot is matched against the platform the
    // runtime really uses. It is checked before setBot takes ownership.
    if (!bot->playsOn(rt.world().platform())) {
      std::cerr << "marlowick: the level bot for scene \"" << name << "\" cannot play with --platform " << o.platform
                << " (it steers with the mouse and keys); run it with --platform desktop\n";
      return kNoBot;
    }
    rt.setBot(std::move(bot));
  }
  return kOk;
}

// The end of a headless run in one line, for a player watching the demo rather than the log.
void printSummary(mw::Runtime& rt, bool botDone, std::chrono::steady_clock::duration wall) {
  const auto& t = rt.world().time();
  const auto& scenes = rt.world().scenes();
  // The scene may be gone by the end of a run: runHeadless stops when the active index drops below
  // 0, and then there is no name to print.
  const std::string level = scenes.activeIndex() >= 0 ? scenes.activeName() : "no scene";
  const char* result = !rt.bot() ? "ran" : botDone ? "won by the bot" : "not won";
  char line[256];
  std::snprintf(line, sizeof line, "%s: %s; %.1f s of game time, %lld frames, %.1f s of wall time\n", level.c_str(),
                result, t.time, t.frameCount, std::chrono::duration<double>(wall).count());
  std::cout << line;
}

// Steps the runtime without a window until the bot finishes, the frames run out or no scene is
// active. Running out of frames is a failure only for a bot without --frames; with an explicit
// count the run was asked to stop there and returns kOk.
int runHeadless(const Options& o) {
  const auto began = std::chrono::steady_clock::now();
  mw::Runtime rt(runtimeOptions(o, true));
  // Set before prepare, so that messages from loading the scene reach the file too. With an empty
  // data folder no log file is set.
  if (o.summary && !rt.dataDir().empty()) mw::Log::setFile(rt.dataDir() / "marlowick.log");
  if (int rc = prepare(rt, o); rc != kOk) return rc;
  // A bot plays until it is done (capped well past any level's clock); otherwise 600 frames.
  constexpr int kBotFrameCap = 60000;
  // An explicit --frames wins over both defaults, also with a bot: --bot --frames 100 stops after
  // at most 100 steps.
  int frames = o.frames >= 0 ? o.frames : (o.bot ? kBotFrameCap : 600);
  for (int i = 0; i < frames; ++i) {
    rt.step();
    // Tested after the step, so a win on the very last allowed frame still counts as finished.
    if (rt.bot() && rt.bot()->finished()) {
      mw::log("Bot finished at frame " + std::to_string(rt.world().time().frameCount));
      if (o.summary) printSummary(rt, true, std::chrono::steady_clock::now() - began);
      return kOk;
    }
    // No active scene is left, so further steps would play nothing. With a bot and no --frames
    // this early end also returns kBotUnfinished.
    if (rt.world().scenes().activeIndex() < 0) break;
  }
  if (o.summary) printSummary(rt, false, std::chrono::steady_clock::now() - began);
  if (rt.bot() && o.frames < 0) {
    std::cerr << "marlowick: the bot did not finish the level within " << frames << " frames\n";
    return kBotUnfinished;
  }
  return kOk;
}

// Loads the scenes one after another in a single runtime and goes on past failures, so one run
// reports them all. The exit code is kSceneFailed if even one did not load.
int checkScenes(const Options& o) {
  mw::RuntimeOptions r;  // settings in memory: checking never touches the player's data
  if (!o.scenesDir.empty()) r.scenesDir = o.scenesDir;
  mw::Runtime rt(r);
  const auto& list = rt.world().scenes().buildList();
  // An empty list does not say why it is empty, so the file is read again here to get the reason.
  // If that read succeeds, the file itself is fine but names no scenes.
  if (list.empty()) {
    std::vector<mw::SceneEntry> entries;
    std::string error;
    std::filesystem::path file = rt.options().scenesDir / "build_list.json";
    if (mw::SceneLoader::readBuildList(file, entries, error)) error = file.string() + ": lists no scenes";
    std::cout << "FAIL build list: " << error << "\n";
    return kSceneFailed;
  }
  int failed = 0;
  for (const auto& e : list) {
    bool ok = rt.loadScene(e.index);
    if (ok) {
      std::cout << "ok   " << e.index << " " << e.name << " (" << rt.world().objects().size() << " objects)\n";
    } else {
      ++failed;
      std::cout << "FAIL " << e.index << " " << e.name << ": " << rt.lastError() << "\n";
    }
  }
  // Counts the successes: with 18 scenes and 1 failure it prints 17 of 18.
  std::cout << list.size() - static_cast<std::size_t>(failed) << " of " << list.size() << " scenes load\n";
  return failed ? kSceneFailed : kOk;
}

// Opens the game window, or falls back to the headless demo when there is no display or no window
// code. A screenshot request never falls back, since the headless run draws nothing to save; it
// returns kNoWindow.
int runWindow(const Options& o) {
#if MW_WINDOW_HEADER
  if (!haveDisplay()) {
    if (!o.screenshot.empty()) {
      std::cerr << "marlowick: no display found; a screenshot needs one (run under xvfb-run)\n";
      return kNoWindow;
    }
    std::cout << "No display found: running the headless demo instead (scene " << o.scene << ").\n";
    return runHeadless(o);
  }
  auto rt = std::make_unique<mw::Runtime>(runtimeOptions(o, false));
  // Done before the window opens, so a bad input file, scene or bot ends the run with its own exit
  // code and no window appears.
  if (int rc = prepare(*rt, o); rc != kOk) return rc;
  mw::WindowOptions w;
  if (o.width > 0) {
    w.width = o.width;
    w.height = o.height;
  }
  w.fullscreen = o.fullscreen;
  if (!o.screenshot.empty()) {
    w.screenshot = o.screenshot;
    // With --screenshot, --frames names the frame to capture rather than a limit; left out or 0,
    // it becomes frame 1.
    w.screenshotFrame = o.frames > 0 ? o.frames : 1;
  } else if (o.frames > 0) {
    w.maxFrames = o.frames;
  }
  w.reportFrameTimes = o.frameTimes;
  w.virtualPad = o.pad;
  w.pace = !o.unpaced;
  // Ownership of the runtime passes to the window loop, so rt is empty after this call and must
  // not be used.
  int rc = mw::runWindowed(std::move(rt), w);
  return rc == 0 ? kOk : kWindowFailed;
#else
  if (!o.screenshot.empty()) {
    std::cerr << "marlowick: this build has no game window yet; screenshots need it\n";
    return kNoWindow;
  }
  std::cout << (haveDisplay() ? "This build has no game window yet" : "No display found")
            << ": running the headless demo instead (scene " << o.scene << ").\n";
  return runHeadless(o);
#endif
}

}  // namespace

// Parses and checks the whole command line, then registers the classes and picks one kind of run.
// --check-scenes goes before --headless, and the window is the default.
int main(int argc, char** argv) {
  CLI::App app{"Marlowick: drive construction vehicles and build a house, level by level."};
  Options o;
  app.add_flag("--headless", o.headless, "Run without a window: null renderer, silent audio, log to stdout");
  app.add_option("--scene", o.scene, "Scene to start, by build index or name (0 = main menu)");
  app.add_option("--frames", o.frames, "Frames to run headless (default 600; with --bot, until the bot is done), or the frame to screenshot")
      ->check(CLI::Validator(
          [](std::string& s) -> std::string {
            // end must reach the end of the text, so 12x is refused, and errno shows numbers too
            // large for long long. The int limit is tested separately, before the value is stored
            // in an int.
            char* end = nullptr;
            errno = 0;
            long long v = std::strtoll(s.c_str(), &end, 10);
            if (s.empty() || end != s.c_str() + s.size() || errno == ERANGE || v < 0)
              return "must be a whole number of frames, 0 or more, got " + s;
            if (v > std::numeric_limits<int>::max())
              return "must be at most " + std::to_string(std::numeric_limits<int>::max()) + ", got " + s;
            return {};
          },
          "FRAMES"));
  // Read from a default GameTime so that this check and the engine share one cap.
  const float maxDt = mw::GameTime{}.maximumDeltaTime;
  constexpr double kMinDt = 0.0001;
  app.add_option("--dt", o.dt, "Fixed frame time in seconds for headless runs (above 0, at most the engine's cap)")
      ->check(CLI::Validator(
          [maxDt](std::string& s) -> std::string {
            char* end = nullptr;
            double v = std::strtod(s.c_str(), &end);
            if (s.empty() || end != s.c_str() + s.size()) return "must be a number of seconds, got " + s;
            // strtod also accepts nan and inf, so they are refused here by name.
            if (!std::isfinite(v) || !(v > 0) || v > maxDt)
              return "must be above 0 and at most " + std::to_string(maxDt) +
                     " s (the engine caps a frame's time there), got " + s;
            // to_string gives 0.000100, and the first 6 characters leave 0.0001. At that step one
            // second of play takes 10000 frames.
            if (v < kMinDt)
              return "must be at least " + std::to_string(kMinDt).substr(0, 6) +
                     " s (below that game time hardly moves: a second of play takes more than 10000 frames), got " + s;
            return {};
          },
          "SECONDS"));
  app.add_option("--platform", o.platform, "Platform paths: desktop (mouse and keys) or android (touch)")
      ->check(CLI::IsMember({"desktop", "android"}));
  app.add_option("--input", o.input, "Scripted input: one JSON event per line")->check(CLI::ExistingFile);
  app.add_option("--data-dir", o.dataDir, "Folder for settings and the log (default: the user's data folder)");
  app.add_option("--scenes-dir", o.scenesDir, "Folder with build_list.json, the scenes and prefabs");
  app.add_option("--record", o.record,
                 "Write the run's input to FILE (with each frame's time step), which --input FILE plays back to the same end");
  app.add_flag("--summary", o.summary,
               "Headless: the engine log goes to the log file in the data folder; one line at the end says how the run went");
  app.add_flag("--bot", o.bot, "Let the scene's level bot play (watch it in the window, or --headless for its log)");
  app.add_flag("--pad", o.pad,
               "The game controller takes the bot's hands (with --bot) and the script's pad lines; in the window through "
               "a virtual controller, as a plugged-in pad");
  app.add_flag("--check-scenes", o.checkScenes, "Load every scene of the build list and report each");
  app.add_option("--screenshot", o.screenshot, "Write a PNG of frame --frames to this file, then quit");
  app.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
  app.add_flag("--frame-times", o.frameTimes, "In the window: at the end, print the median frame time without the pacing");
  app.add_flag("--unpaced", o.unpaced, "In the window: draw frames as fast as they come (no 60 fps cap)");
  app.add_option("--size", o.size, "Window size WxH (default 1280x720)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // exit prints the help or the error. It gives 0 for --help, which stays a success; the
    // library's other codes become kUsage, so they cannot be mistaken for the codes above.
    int rc = app.exit(e);
    return rc == 0 ? kOk : kUsage;
  }
  // An empty name would mean the player's own folder, or the game's scenes: say so instead.
  for (const char* name : {"--data-dir", "--scenes-dir", "--screenshot"}) {
    // count tells an option given as empty from one left out, which the stored string alone
    // cannot.
    if (app.count(name) > 0 && app[name]->as<std::string>().empty()) {
      std::cerr << "marlowick: " << name << " needs a name, got an empty one\n";
      return kUsage;
    }
  }
  if (o.headless && !o.screenshot.empty()) {
    std::cerr << "marlowick: --screenshot needs the window; leave out --headless (without a display, run under xvfb-run)\n";
    return kUsage;
  }
  if (!o.scenesDir.empty()) {
    std::error_code ec;
    const std::filesystem::path dir(o.scenesDir);
    // The error_code form does not throw; a path that cannot be examined is reported like a
    // missing folder.
    if (!std::filesystem::is_directory(dir, ec)) {
      std::cerr << "marlowick: --scenes-dir " << o.scenesDir
                << ": no such folder (it should hold build_list.json, the scene files and prefabs/)\n";
      return kUsage;
    }
    if (!std::filesystem::is_regular_file(dir / "build_list.json", ec)) {
      std::cerr << "marlowick: --scenes-dir " << o.scenesDir << " holds no build_list.json\n";
      return kUsage;
    }
  }
  if (!o.size.empty()) {
    unsigned w = 0, h = 0;
    char x = 0, extra = 0;
    // Exactly 3 conversions must succeed: 1280x720 gives 3, while 1280x720p also fills extra,
    // gives 4 and is refused.
    if (std::sscanf(o.size.c_str(), "%u%c%u%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 64 ||
        h < 64 || w > 16384 || h > 16384) {
      std::cerr << "marlowick: --size must be WxH, for example 1280x720\n";
      return kUsage;
    }
    o.width = static_cast<int>(w);
    o.height = static_cast<int>(h);
  }

  // Must come before any of the runs below, since scenes and bots are found through what is
  // registered here.
  mw::registerGameClasses();
  if (o.checkScenes) return checkScenes(o);
  if (o.headless) return runHeadless(o);
  return runWindow(o);
}
