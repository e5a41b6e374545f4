#pragma once
// Headless frames of a level scene, with its bot playing when it has one.
#include <string>

namespace bench {

struct LevelFigures {
  bool loaded = false;
  std::string error;
  bool bot = false;
  double loadMs = 0;   // CPU time of the scene load
  double frameMs = 0;  // CPU time per frame
  int frames = 0;
};

/// Frames after a 60-frame warm-up, up to `frames` or until the bot is done.
LevelFigures levelFrames(int buildIndex, int frames);

}  // namespace bench
