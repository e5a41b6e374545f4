#pragma once
// Game time: scaled by the time scale, with a cap on one frame's delta.

namespace mw {

/// Times are sums of float frame times compared against float durations; this absorbs rounding.
constexpr double kTimeEpsilon = 1e-6;

struct GameTime {
  double time = 0;              // game seconds since the world started
  double realtimeSinceStartup = 0;
  float deltaTime = 0;          // scaled, capped at maximumDeltaTime
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 0.3333333f;
  long long frameCount = 0;
};

}  // namespace mw
