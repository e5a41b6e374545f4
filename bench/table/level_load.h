#pragma once
// Headless frames of a level scene, with its bot playing when it has one, and its load.
#include <string>

namespace bench {

struct LevelFigures {
  bool loaded = false;
  std::string error;
  bool bot = false;
  bool finished = false;  // the bot won, or (no bot) the level clock ran out
  double frameMs = 0;  // CPU time per frame
  double loadMs = 0;   // CPU time of the load and the first frame (its creation calls)
  int frames = 0;
};

/// Frames from the end of the load until the bot has won or, without a bot, until the level
/// clock runs out; at most `maxFrames`.
LevelFigures levelFrames(int buildIndex, int maxFrames);

}  // namespace bench
