#include "engine/platform/window_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/gamepads.h"
#include "engine/platform/browser_page.h"
#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"

namespace mw {
namespace {

using Clock = std::chrono::steady_clock;

// Close to the process start (static initialisation), for the time to the first frame.
const Clock::time_point gLoaded = Clock::now();

float ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<float, std::milli>(b - a).count(); }

}  // namespace

// Frame times of a windowed run without the pacing: what the machine can do.
struct WindowLoop::Report {
  double firstShownMs = 0;
  double shownAtMs = 0;  // on the system's monotonic clock, for a launcher that timed the start
  static constexpr std::size_t kSettle = 30;  // the first frames load textures and warm caches
  std::vector<float> busy, wait;
  std::size_t seen = 0;
  Clock::time_point last = Clock::now();
  void add(float busyMs, float waitMs) {
    if (++seen <= kSettle) return;
    busy.push_back(busyMs);
    wait.push_back(waitMs);
  }
  void log() const {
    char line[200];
    std::snprintf(line, sizeof line, "first frame shown %.0f ms after start (monotonic clock at %.1f ms)", firstShownMs,
                  shownAtMs);
    mw::log(line);
    std::printf("%s\n", line);
    if (busy.empty()) return;
    // The median, and the slowest frame but one in twenty: how even the frame rate is.
    auto at = [](std::vector<float> v, double share) {
      std::sort(v.begin(), v.end());
      return v[std::min(v.size() - 1, static_cast<std::size_t>(static_cast<double>(v.size()) * share))];
    };
    auto fps = [](float ms) { return ms > 0 ? 1000.0 / static_cast<double>(ms) : 0.0; };
    float b = at(busy, 0.5), w = at(wait, 0.5), slow = at(busy, 0.95);
    std::snprintf(line, sizeof line,
                  "frames: %zu after %zu, median %.2f ms a frame (%.1f fps) of which %.2f ms GL wait; "
                  "95th percentile %.2f ms (%.1f fps)",
                  busy.size(), kSettle, static_cast<double>(b), fps(b), static_cast<double>(w),
                  static_cast<double>(slow), fps(slow));
    mw::log(line);
    std::printf("%s\n", line);
  }
};

WindowLoop::WindowLoop(std::unique_ptr<Runtime> runtime, const WindowOptions& options)
    : runtime_(std::move(runtime)), options_(options), report_(std::make_unique<Report>()) {
  if (!runtime_->dataDir().empty()) Log::setFile(runtime_->dataDir() / "marlowick.log");
  window_ = std::make_unique<GameWindow>(options_);
  if (!window_->ok()) {
    log("cannot open the game window: " + window_->error());
    return;
  }
  World& world = runtime_->world();
  world.timeStages(true);  // for the F3 lines and the page's stage times
  // The device was opened before the log file: say again what the sound is, into the file.
  if (auto* audio = world.system<AudioSystem>()) log(audio->status());
  window_->attach(world);
  if (VirtualGamepad* pad = window_->virtualPad()) {
    log("A virtual game controller takes the script's and the bot's pad");
    runtime_->setPadOutlet({[pad](PadButton b, bool down) { pad->setButton(b, down); },
                            [pad](PadAxis a, float value) { pad->setAxis(a, value); }});
  }
  report_->last = Clock::now();
}

WindowLoop::~WindowLoop() {
  runtime_->setPadOutlet({});  // the virtual pad goes with the window
  // The renderer's GL objects go with the window; the runtime's world lives on.
  if (ok()) installRenderer(runtime_->world()).setBackend(nullptr);
  window_.reset();
}

bool WindowLoop::frame() {
  World& world = runtime_->world();
  WindowFrameTimes& times = window_->frameTimes();
  const bool screenshot = !options_.screenshot.empty();
  ++frame_;
  auto start = Clock::now();
  window_->pollEvents(world);
  auto polled = Clock::now();
  times.events = ms(start, polled);
  // A screenshot run keeps the fixed delta time so its picture is the same every time.
  if (!screenshot) runtime_->setDt(std::clamp(frameSeconds_, 0.001f, 0.1f));
  runtime_->step();
  auto stepped = Clock::now();
  if (!botReported_ && runtime_->bot() && runtime_->bot()->finished()) reportBot();
  window_->drawOverlays(world, frameSeconds_);
  times.ui = ms(stepped, Clock::now());
  if (screenshot && frame_ >= options_.screenshotFrame) {
    bool saved = window_->readPixels().savePng(options_.screenshot);
    log(saved ? "screenshot " + options_.screenshot.string() : "cannot write screenshot " + options_.screenshot.string());
    exitCode_ = saved ? 0 : 1;
    return false;
  }
  window_->present();
  auto now = Clock::now();
  if (frame_ == 1) {
    report_->firstShownMs = std::chrono::duration<double, std::milli>(now - gLoaded).count();
    report_->shownAtMs = std::chrono::duration<double, std::milli>(now.time_since_epoch()).count();
  }
  frameSeconds_ = std::chrono::duration<float>(now - report_->last).count();
  times.frame = ms(report_->last, now);
  report_->last = now;
  if (options_.reportFrameTimes) report_->add(ms(start, now) - times.idle, times.rendererWait);
  bool done = options_.maxFrames > 0 && frame_ >= options_.maxFrames;
  if (Input* in = world.system<Input>(); in && in->quitRequested()) done = true;
  window_->followCursor(world);
  if (done && options_.reportFrameTimes) report_->log();
  return !done;
}

// The bot's run in one line, as the headless summary gives it: someone watching wants the figures.
void WindowLoop::reportBot() {
  botReported_ = true;
  const GameTime& t = runtime_->world().time();
  char line[200];
  std::snprintf(line, sizeof line, "Bot finished at frame %lld: %.1f s of game time, %.1f s of wall time", t.frameCount,
                t.time, std::chrono::duration<double>(Clock::now() - gLoaded).count());
  log(line);
  std::printf("%s\n", line);
  std::fflush(stdout);
}

int runWindowed(std::unique_ptr<Runtime> runtime, const WindowOptions& options) {
  auto loop = std::make_unique<WindowLoop>(std::move(runtime), options);
  if (!loop->ok()) return 1;
#ifdef __EMSCRIPTEN__
  // A loop here would freeze the tab: the browser calls the frame at each animation frame.
  // The loop lives on the heap, since leaving main unwinds its caller's locals.
  browser::attach(loop->runtime());
  emscripten_set_main_loop_arg(
      [](void* p) {
        auto* l = static_cast<WindowLoop*>(p);
        bool more = l->frame();
        browser::frameShown(l->frames());
        if (more) return;
        emscripten_cancel_main_loop();
        delete l;
        browser::gameEnded();
      },
      loop.release(), 0, 1);
  return 0;
#else
  while (loop->frame()) {
  }
  return loop->exitCode();
#endif
}

}  // namespace mw
