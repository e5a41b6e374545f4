#pragma once
// The game's own window, run as a separate process on two processors (taskset -c 0,1, or
// those MW_WINDOW_CPUS names; LP_NUM_THREADS=2, pacing off): what a player on a small machine sees.
#include <string>

namespace bench {

/// The processors the window runs on: MW_WINDOW_CPUS (e.g. "13,14"), else "0,1".
std::string windowProcessors();

/// True when there is an X display to open the window on.
bool haveDisplay();

struct WindowFigures {
  bool ran = false;
  std::string error;
  double medianFps = 0, slowFps = 0;  // the median frame, and the 95th-percentile one
  double firstFrameMs = 0;            // from the launch of the process to its first frame shown
};

/// `frames` frames of scene `scene` at WxH with its bot (when `bot`); `cold` empties
/// Mesa's shader cache for the run.
WindowFigures windowRun(int scene, bool bot, int frames, const std::string& size, bool cold);

}  // namespace bench
