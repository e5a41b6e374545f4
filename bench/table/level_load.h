#pragma once
// Headless frames of a level scene, with its bot playing when it has one, and its load.
#include <string>

namespace bench {

struct LevelFigures {
  bool loaded = false;
  std::string error;
  bool bot = false;
  double frameMs = 0;  // CPU time per frame
  double loadMs = 0;   // CPU time of the load and the first frame (its creation calls)
  int frames = 0;
};

/// Frames after a 60-frame warm-up, up to `frames` or until the bot is done.
LevelFigures levelFrames(int buildIndex, int frames);

}  // namespace bench
