#pragma once
// The software rasterizer's worker threads, each kept on a processor of its own.
//
// On a machine with few processors the scheduler can leave one worker queued behind the other
// on the same processor while the next one idles, for a scheduler tick or more: the frame then
// takes the time of one worker doing all the tiles. Bound one to a processor, they never share.
#include <string>
#include <string_view>
#include <vector>

namespace mw {

struct RasterThread {
  int id = 0;        // the kernel's thread id
  std::string name;  // as the thread named itself
};

struct RasterBinding {
  int thread = 0;
  int processor = 0;
  bool operator==(const RasterBinding&) const = default;
};

/// Which worker goes to which processor: only for the software rasterizer (`glRenderer`, the GL
/// renderer string), only when it runs one worker per processor we may use, and only on a few
/// of them (with many, a worker left waiting costs little and the scheduler is better left free).
/// Worker N goes to the Nth processor; anything else gives no bindings.
std::vector<RasterBinding> rasterBindings(std::string_view glRenderer, const std::vector<RasterThread>& threads,
                                          const std::vector<int>& processors);

/// Binds this process's rasterizer workers as `rasterBindings` says; returns how many it bound.
/// Needs the GL context made (the workers start with it). Does nothing where threads cannot be
/// bound.
int bindRasterWorkers(std::string_view glRenderer);

}  // namespace mw
