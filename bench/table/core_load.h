#pragma once
// The engine core's frame: behaviours with a per-frame call, routines waiting in a loop and
// ping-pong tweens; and the same arithmetic on plain arrays, the floor it is measured against.
namespace bench {

struct CoreLoad {
  int behaviours = 1000;
  int routines = 1000;
  int tweens = 1000;
  int warmupFrames = 60;
  int frames = 3000;
  int objects() const { return behaviours + routines + tweens; }
};

/// Milliseconds of CPU time per frame.
double engineCoreFrameMs(const CoreLoad& load);
double plainArrayFrameMs(const CoreLoad& load);

}  // namespace bench
