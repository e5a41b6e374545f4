#include "bench/table/window_run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

bool haveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

WindowFigures windowRun(int scene, bool bot, int frames, const std::string& size, bool cold) {
  WindowFigures f;
  // Only our own numbers and the build's path go into the command line.
  std::string cmd = std::string(cold ? "MESA_SHADER_CACHE_DISABLE=true " : "") +
                    "LP_NUM_THREADS=2 taskset -c 0,1 '" MARLOWICK_GAME_PATH "' --scene " + std::to_string(scene) +
                    (bot ? " --bot" : "") + " --frames " + std::to_string(frames) + " --size " + size +
                    " --unpaced --frame-times 2>/dev/null";
  FILE* out = popen(cmd.c_str(), "r");
  if (!out) {
    f.error = "cannot start the game";
    return f;
  }
  char line[512];
  bool shown = false;
  while (std::fgets(line, sizeof line, out)) {
    if (const char* p = std::strstr(line, "first frame shown ")) shown = std::sscanf(p, "first frame shown %lf", &f.firstFrameMs) == 1;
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
