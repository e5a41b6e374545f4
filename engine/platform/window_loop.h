#pragma once
// The game's frame in a window, shared by the desktop loop and the browser's animation frame.
#include <memory>

#include "engine/platform/window.h"

namespace mw {

class Runtime;

/// A window on a runtime. `frame()` is one whole frame: events, the world's step, the
/// overlays, the screenshot when due, presenting. The caller decides how frames come.
class WindowLoop {
 public:
  WindowLoop(std::unique_ptr<Runtime> runtime, const WindowOptions& options);
  ~WindowLoop();
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;

  /// False when the window or its GL context could not be made (logged).
  bool ok() const { return window_ && window_->ok(); }
  /// One frame; false once the run is over (quit, the frame cap, the screenshot written).
  bool frame();
  /// 0, or 1 when the screenshot could not be written.
  int exitCode() const { return exitCode_; }
  Runtime& runtime() { return *runtime_; }
  /// Frames run so far.
  long long frames() const { return frame_; }

 private:
  struct Report;
  void reportBot();
  std::unique_ptr<Runtime> runtime_;
  WindowOptions options_;
  std::unique_ptr<GameWindow> window_;
  std::unique_ptr<Report> report_;
  long long frame_ = 0;
  float frameSeconds_ = 0;
  bool botReported_ = false;
  int exitCode_ = 0;
};

/// Runs the game in a window until it quits (or the screenshot frame); returns the exit code.
/// In the browser the frames come from the page's animation frame and this returns at once.
int runWindowed(std::unique_ptr<Runtime> runtime, const WindowOptions& options);

}  // namespace mw
