#include "bench/table/window_run.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace bench {

bool haveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// The two processors the window runs on: MW_WINDOW_CPUS (say "11,12", for a machine whose
// first ones are busy), else 0 and 1. Only digits, commas and dashes reach the command line.
std::string windowProcessors() {
  const char* e = std::getenv("MW_WINDOW_CPUS");
  if (!e || !*e) return "0,1";
  const std::string s = e;
  if (s.find_first_not_of("0123456789,-") != std::string::npos) {
    std::fprintf(stderr, "MW_WINDOW_CPUS=\"%s\" is not a processor list: the window runs on 0,1\n", e);
    return "0,1";
  }
  return s;
}

namespace {
double monotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1000 + static_cast<double>(ts.tv_nsec) * 1e-6;
}
}  // namespace

WindowFigures windowRun(int scene, bool bot, int frames, const std::string& size, bool cold) {
  WindowFigures f;
  // Only our own numbers, the checked processor list and the build's path go into the command line.
  std::string cmd = std::string(cold ? "MESA_SHADER_CACHE_DISABLE=true " : "") + "LP_NUM_THREADS=2 taskset -c " +
                    windowProcessors() + " '" MARLOWICK_GAME_PATH "' --scene " + std::to_string(scene) +
                    (bot ? " --bot" : "") + " --frames " + std::to_string(frames) + " --size " + size +
                    " --unpaced --frame-times 2>/dev/null";
  // From before the shell starts: the game's own count begins only once its libraries are in.
  const double launched = monotonicMs();
  FILE* out = popen(cmd.c_str(), "r");
  if (!out) {
    f.error = "cannot start the game";
    return f;
  }
  char line[512];
  bool shown = false;
  while (std::fgets(line, sizeof line, out)) {
    if (const char* p = std::strstr(line, "first frame shown ")) shown = std::sscanf(p, "first frame shown %lf", &f.firstFrameMs) == 1;
    double shownAt = 0;
    if (const char* p = std::strstr(line, "monotonic clock at "); p && std::sscanf(p, "monotonic clock at %lf", &shownAt) == 1)
      f.firstFrameMs = shownAt - launched;
    double medianMs = 0, slowMs = 0;
    if (const char* p = std::strstr(line, "median "); p && std::sscanf(p, "median %lf", &medianMs) == 1 && medianMs > 0)
      f.medianFps = 1000 / medianMs;
    if (const char* p = std::strstr(line, "95th percentile "); p && std::sscanf(p, "95th percentile %lf", &slowMs) == 1 && slowMs > 0)
      f.slowFps = 1000 / slowMs;
  }
  const int rc = pclose(out);
  f.ran = rc == 0 && shown;
  if (!f.ran) f.error = "the game exited with " + std::to_string(rc) + (shown ? "" : " before its first frame");
  return f;
}

}  // namespace bench
