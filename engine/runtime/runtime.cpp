/*
 * Owns a game world and drives it frame by frame with input from scripts, bots and direct calls.
 * The constructor settles the folders, then builds the world, its facilities and the scene loader;
 * each step() gathers the input due, lets the bot act, settles the time step, writes the record
 * and runs the world. Input waits in later_, script_ and queued_ until applyDue takes it; apply
 * turns scripted entries into events, and emit hands events to the world.
 */
#include "engine/runtime/runtime.h"

#include "engine/runtime/input_record.h"

#include <poll.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/audio/audio_system.h"
#include "engine/render/textures.h"
#include "engine/runtime/facilities.h"
#include "engine/runtime/input_record.h"
#include "engine/scene/scene_loader.h"

namespace mw {
namespace fs = std::filesystem;

fs::path defaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x && fs::path(x).is_absolute())
    return fs::path(x) / "marlowick";
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local" / "share" / "marlowick";
  return fs::current_path() / "marlowick-data";
}

namespace {

fs::path executableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

bool holdsGame(const fs::path& dir) {
  std::error_code ec;
  return !dir.empty() && fs::is_regular_file(dir / "scenes" / "build_list.json", ec);
}

}  // namespace

fs::path gameTreeDir() {
  // Found once: every lookup of the run agrees on one tree.
  static const fs::path found = [] {
    std::vector<fs::path> candidates;
    if (const char* s = std::getenv("MARLOWICK_SOURCE_DIR"); s && *s) candidates.emplace_back(s);
    if (fs::path exe = executableDir(); !exe.empty()) {
      candidates.push_back(exe);                                   // a tree unpacked beside the game
      // With the game at /usr/bin/game, exe is /usr/bin and this tries /usr/share/marlowick.
      candidates.push_back(exe.parent_path() / "share" / "marlowick");  // an installed tree
    }
#ifdef MW_SOURCE_DIR
    candidates.emplace_back(MW_SOURCE_DIR);
#endif
#ifdef MW_INSTALL_PREFIX
    candidates.push_back(fs::path(MW_INSTALL_PREFIX) / "share" / "marlowick");
#endif
    // The first that holds a build list wins, so an environment setting without one is passed over
    // in silence.
    for (auto& c : candidates)
      if (holdsGame(c)) return c;
    std::error_code ec;
    return fs::current_path(ec);
  }();
  return found;
}

fs::path defaultScenesDir() {
  if (const char* s = std::getenv("MARLOWICK_SCENES"); s && *s) return s;
  return gameTreeDir() / "scenes";
}

fs::path defaultAssetsDir() {
  if (const char* s = std::getenv("MARLOWICK_ASSETS"); s && *s) return s;
  return gameTreeDir() / "assets";
}

int platformFromName(std::string_view name) {
  if (name == "desktop") return kPlatformDesktop;
  if (name == "android") return kPlatformAndroid;
  return -1;
}

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
  Log::clear();
  Log::setStdout(options_.logToStdout);
  if (options_.scenesDir.empty()) options_.scenesDir = defaultScenesDir();
  // Textures and sounds come from the same tree as the scenes, wherever the game was started.
  setAssetRoot(defaultAssetsDir());
  setSoundFolder(defaultAssetsDir() / "sounds");
  // Written as a negation so that NaN is caught too; a plain dt <= 0 would let it through.
  if (!(options_.dt > 0)) options_.dt = 1.0f / 60.0f;
  registerEngineClasses();
  world_ = std::make_unique<World>();
  world_->setPlatform(options_.platform);
  if (!options_.dataDir.empty()) {
    std::error_code ec;
    fs::create_directories(options_.dataDir, ec);
    if (ec) log("Data folder " + options_.dataDir.string() + " cannot be made: " + ec.message());
    world_->settings().open(options_.dataDir / "settings.json");
  }
  FacilityOptions fo;
  fo.silentAudio = options_.silentAudio;
  installEngineFacilities(*world_, fo);
  loader_ = &installSceneLoader(*world_, options_.scenesDir);
  if (options_.install) options_.install(*world_);
}

Runtime::~Runtime() {
  bot_.reset();
  // The settings belong to the world, so they are flushed while it still exists.
  if (world_) world_->settings().flushBeforeExit();
  world_.reset();
}

bool Runtime::loadScene(int index) {
  std::string err;
  bool ok = world_->scenes().loadNow(*world_, index, &err);
  lastError_ = ok ? std::string() : err;
  return ok;
}

bool Runtime::loadScene(std::string_view name) {
  const SceneEntry* e = world_->scenes().find(name);
  if (!e) {
    lastError_ = "scene \"" + std::string(name) + "\" is not in the build list";
    log("Scene load failed: " + lastError_);
    return false;
  }
  return loadScene(e->index);
}

// Up to five digits are a build index, anything else a scene name: "12" loads index 12, while
// "123456" is looked up by name. The length limit also keeps std::stoi from overflowing.
bool Runtime::loadSceneByArg(std::string_view arg) {
  bool digits = !arg.empty() && std::all_of(arg.begin(), arg.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (digits && arg.size() < 6) return loadScene(std::stoi(std::string(arg)));
  return loadScene(arg);
}

bool Runtime::loadSceneJson(std::string_view json, std::string_view label) {
  std::string err;
  bool ok = loader_->loadText(*world_, json, label, err);
  lastError_ = ok ? std::string() : err;
  if (!ok) log("Scene load failed: " + err);
  return ok;
}

// The bot acts after the input already due, and a second applyDue picks up what it queued. An
// entry leaves its queue when it is applied, so the second pass gives nothing twice.
void Runtime::step() {
  long long frame = nextFrame();
  delivered_.clear();
  applyDue(frame);
  if (bot_) {
    bot_->frame(*this);
    applyDue(frame);  // what the bot pressed counts in this frame
  }
  // Read after both passes, so a step entry governs the very frame it is due in; it then holds for
  // later frames until another replaces it.
  if (scriptDt_) options_.dt = *scriptDt_;
  if (record_) record(frame);
  world_->step(options_.dt);
}

// Everything the input system takes at this frame's start, from scripts, bots and the window
// alike, after the frame's time step and screen size where those changed.
void Runtime::record(long long frame) {
  std::ostream& out = *record_;
  if (world_->screenWidth() != recordedWidth_ || world_->screenHeight() != recordedHeight_) {
    recordedWidth_ = world_->screenWidth();
    recordedHeight_ = world_->screenHeight();
    out << screenLine(frame, recordedWidth_, recordedHeight_) << '\n';
  }
  if (options_.dt != recordedDt_) {
    recordedDt_ = options_.dt;
    out << stepLine(frame, recordedDt_) << '\n';
  }
  if (const Input* in = world_->system<Input>())
    for (const InputEvent& e : in->pending())
      if (std::string line = inputLine(frame, e); !line.empty()) out << line << '\n';
  out.flush();  // a run that ends in a crash is the one worth sending
}

// With an outlet set, the outlet takes the button and pad_ stays untouched; otherwise pad_ turns
// the change into ordinary events, emitted at once.
void Runtime::pad(PadButton button, bool down) {
  if (padOutlet_.button) return padOutlet_.button(button, down);
  pad_.setButton(button, down);
  for (const InputEvent& k : pad_.takeEvents()) emit(k);
}

void Runtime::pad(PadAxis axis, float value) {
  if (padOutlet_.axis) return padOutlet_.axis(axis, value);
  pad_.setAxis(axis, value);
  for (const InputEvent& k : pad_.takeEvents()) emit(k);
}

bool Runtime::recordInputTo(const fs::path& file, std::string& error) {
  // Opened into a local first, so a file that cannot be written leaves a record already running in
  // place.
  auto out = std::make_unique<std::ofstream>(file, std::ios::trunc);
  if (!*out) {
    error = file.string() + ": cannot write the record";
    return false;
  }
  *out << "# marlowick input record: play it back with --input\n";
  record_ = std::move(out);
  return true;
}

void Runtime::stepFrames(int n) {
  for (int i = 0; i < n; ++i) step();
}

// Gives what is due by `frame`: timed events first, then the script, then queued presses. The test
// is <=, so an entry for a frame already past goes out late instead of being lost. The script loop
// stops at the first entry not yet due, which relies on addScript's sorting.
void Runtime::applyDue(long long frame) {
  for (auto it = later_.begin(); it != later_.end();) {
    if (it->first <= frame) {
      emit(it->second);
      it = later_.erase(it);
    } else {
      ++it;
    }
  }
  while (scriptNext_ < script_.size() && script_[scriptNext_].frame <= frame) apply(script_[scriptNext_++], frame);
  // Taken out before the walk, so that anything queued meanwhile waits for the next pass and
  // cannot move the vector under the loop.
  auto queued = std::move(queued_);
  queued_.clear();
  for (auto& s : queued) apply(s, frame);
}

void Runtime::emit(const InputEvent& e) {
  delivered_.push_back(e);
  deliverInput(*world_, e);
}

// Only queues the path; apply works out the place, so the press lands where the object is by then.
void Runtime::press(std::string_view objectPath) {
  ScriptedInput s;
  s.kind = ScriptedInput::Kind::Press;
  s.on = std::string(objectPath);
  queued_.push_back(std::move(s));
}

void Runtime::pushInput(const InputEvent& e) {
  later_.emplace_back(nextFrame(), e);
}

// Entries already played are dropped, so scriptNext_ can restart at 0: with 3 of 5 played and 4
// added, 6 remain. The sort is stable, since a down and an up in the same frame must not swap.
void Runtime::addScript(std::vector<ScriptedInput> script) {
  script_.erase(script_.begin(), script_.begin() + static_cast<std::ptrdiff_t>(scriptNext_));
  scriptNext_ = 0;
  for (auto& s : script) script_.push_back(std::move(s));
  std::stable_sort(script_.begin(), script_.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
}

namespace {

// A pipe the player named on purpose (`--input <(...)`): read until its writer closes it,
// within the size limit and the wait; one that nobody writes to is an error, not a hang.
FileRead readPipe(const fs::path& file, std::uintmax_t maxBytes, int waitMs, std::string& out, std::string& why) {
  // Without O_NONBLOCK, opening a FIFO for reading would block until a writer appears, out of
  // reach of the deadline below.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return FileRead::Failed;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  FileRead r = FileRead::Ok;
  bool hungUp = false;  // a writer came and went
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<std::size_t>(n));
      if (out.size() > maxBytes) {
        why = "is larger than " + std::to_string(maxBytes / 1024) + " KB";
        r = FileRead::Refused;
        break;
      }
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      why = std::strerror(errno);
      r = FileRead::Failed;
      break;
    }
    // 0: no writer at the moment (none yet, or it is done); EAGAIN: a writer, nothing new.
    if (n == 0 && (hungUp || !out.empty())) break;
    // One deadline covers the whole read: after 1500 of 2000 ms, poll waits at most 500.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    int ready = left.count() > 0 ? ::poll(&p, 1, static_cast<int>(left.count())) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      char waited[32];
      std::snprintf(waited, sizeof waited, "%g s", waitMs / 1000.0);
      why = std::string(out.empty() ? "is a FIFO that nothing writes to" : "is a FIFO whose writer did not finish") +
            " (waited " + waited + ")";
      r = FileRead::Failed;
      break;
    }
    // POLLHUP tells a writer that closed without sending a byte from one that has not come yet;
    // the next read of 0 then ends the loop with empty text and Ok.
    hungUp = hungUp || (p.revents & POLLHUP);
  }
  ::close(fd);
  return r;
}

}  // namespace

bool Runtime::loadInputFile(const fs::path& file, std::string& error, int waitMs) {
  constexpr std::uintmax_t kMaxInputBytes = 4u << 20;
  std::string text, why;
  std::error_code ec;
  FileRead r = fs::is_fifo(file, ec) ? readPipe(file, kMaxInputBytes, waitMs, text, why)
                                     : readRegularFile(file, kMaxInputBytes, text, why);
  if (r != FileRead::Ok) {
    error = file.string() + ": " + (r == FileRead::Absent ? std::string("cannot open the input file") : why);
    return false;
  }
  // Parsed into a local, so a file that fails to parse adds nothing to the script in use.
  std::vector<ScriptedInput> script;
  if (!parseInputScript(text, script, why)) {
    error = file.string() + ": " + why;
    return false;
  }
  addScript(std::move(script));
  return true;
}

bool Runtime::screenPosition(std::string_view objectPath, vec2& out, std::string& why) {
  std::string_view p = objectPath;
  if (!p.empty() && p.front() == '/') p.remove_prefix(1);
  GameObject* o = world_->findPathAny(p);
  if (!o) {
    why = "no such object";
    return false;
  }
  return screenPositionOf(*world_, *o, out, why);
}

// Turns one scripted entry into events for this frame. An entry whose object cannot be placed is
// logged and dropped whole, and leaves the remembered pointer and touch places as they were.
void Runtime::apply(const ScriptedInput& s, long long frame) {
  using K = InputEvent::Kind;
  const bool touchPlatform = world_->platform() == kPlatformAndroid;
  std::string where = s.line > 0 ? " (line " + std::to_string(s.line) + ", frame " + std::to_string(frame) + ")"
                                  : " (frame " + std::to_string(frame) + ")";
  vec2 pos{0};
  // A press needs its object; for a pointer or touch, an explicit place wins over an object's
  // name.
  if (s.kind == ScriptedInput::Kind::Press || ((s.kind == ScriptedInput::Kind::Pointer || s.kind == ScriptedInput::Kind::Touch) &&
                                               !s.at && !s.on.empty())) {
    std::string why;
    if (!screenPosition(s.on, pos, why)) {
      log("Input: object \"" + s.on + "\" " + why + where);
      return;
    }
  } else if (s.at) {
    pos = *s.at;
  }

  InputEvent e{};
  switch (s.kind) {
    case ScriptedInput::Kind::Press: {
      e.position = pos;
      e.kind = touchPlatform ? K::TouchBegan : K::MouseDown;
      emit(e);
      InputEvent up = e;
      up.kind = touchPlatform ? K::TouchEnded : K::MouseUp;
      // The release waits a frame so that the world runs once with the press held: pressed in
      // frame 10, released in 11, at the same spot even if the object moves.
      later_.emplace_back(frame + 1, up);
      return;
    }
    case ScriptedInput::Kind::Pointer: {
      e.position = pos;
      e.kind = s.event;
      // Without a place the pointer stays where it was: after a down at (100, 200), a bare up
      // lands there as well.
      if (!s.at && s.on.empty()) e.position = lastPointer_;
      lastPointer_ = e.position;
      if (touchPlatform) {  // on a touch screen the mouse arrives as finger 0
        e.finger = 0;
        e.kind = s.event == K::MouseDown ? K::TouchBegan : s.event == K::MouseUp ? K::TouchEnded : K::TouchMoved;
      }
      emit(e);
      return;
    }
    case ScriptedInput::Kind::Touch:
      e.kind = s.event;
      e.finger = s.finger;
      // A touch without a place reuses its finger's last one, kept in slots modulo 10, so fingers
      // 2 and 12 share one.
      e.position = (!s.at && s.on.empty()) ? lastTouch_[static_cast<std::size_t>(s.finger % 10)] : pos;
      lastTouch_[static_cast<std::size_t>(s.finger % 10)] = e.position;
      emit(e);
      return;
    case ScriptedInput::Kind::Key:
      e.kind = s.event;
      e.key = s.key;
      emit(e);
      return;
    case ScriptedInput::Kind::Tilt:
      e.kind = K::Tilt;
      e.tilt = s.tilt;
      emit(e);
      return;
    case ScriptedInput::Kind::Pad:
      if (s.padButton) pad(*s.padButton, s.padDown);
      if (s.padAxis) pad(*s.padAxis, s.padValue);
      return;
    case ScriptedInput::Kind::Step:
      scriptDt_ = s.dt;
      return;
    case ScriptedInput::Kind::Screen:
      if (options_.scriptSetsScreen) world_->setScreenSize(s.width, s.height);
      return;
  }
}

// The log is shared by the whole process and the constructor clears it, so a second Runtime wipes
// what the first had logged.
std::vector<std::string> Runtime::logLines() const { return Log::recent(); }
bool Runtime::logged(std::string_view line) const { return Log::contains(line); }
std::size_t Runtime::logCount(std::string_view line) const { return Log::count(line); }
// An empty part matches as soon as the log holds a line.
bool Runtime::logContains(std::string_view part) const {
  for (auto& l : Log::recent())
    if (l.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace mw
