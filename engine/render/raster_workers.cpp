/*
 * Pairs the software rasterizer's worker threads with processors and applies the pairing on Linux.
 * The decision is kept apart from the system calls: one function works only on the lists it is
 * given, the other gathers the allowed processors and thread names, asks it for a plan and sets
 * each thread's affinity. Elsewhere the binding call does nothing and returns 0.
 */
#include "engine/render/raster_workers.h"

#include <algorithm>
#include <charconv>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>

#include <filesystem>
#include <fstream>
#endif

namespace mw {
namespace {

constexpr std::string_view kSoftwareRenderer = "llvmpipe";
constexpr std::string_view kWorkerPrefix = "llvmpipe-";  // then the worker's number
constexpr std::size_t kMostProcessors = 4;

// The worker's number, or -1 for a thread that is not a worker.
int workerNumber(std::string_view name) {
  if (!name.starts_with(kWorkerPrefix)) return -1;
  name.remove_prefix(kWorkerPrefix.size());
  int n = -1;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
  // The whole remainder must be a number: "llvmpipe-3" gives 3, while "llvmpipe-" and
  // "llvmpipe-3x" give -1.
  return ec == std::errc() && end == name.data() + name.size() && n >= 0 ? n : -1;
}

}  // namespace

std::vector<RasterBinding> rasterBindings(std::string_view glRenderer, const std::vector<RasterThread>& threads,
                                          const std::vector<int>& processors) {
  if (glRenderer.find(kSoftwareRenderer) == std::string_view::npos) return {};
  if (processors.empty() || processors.size() > kMostProcessors) return {};
  std::vector<RasterBinding> out;
  std::vector<bool> seen(processors.size(), false);
  for (const RasterThread& t : threads) {
    const int n = workerNumber(t.name);
    if (n < 0) continue;
    // One worker too many, or a number seen twice, drops the entire plan rather than binding some
    // of them.
    if (static_cast<std::size_t>(n) >= processors.size() || seen[static_cast<std::size_t>(n)]) return {};
    seen[static_cast<std::size_t>(n)] = true;
    // With processors 2 and 5 allowed, worker 0 goes to 2 and worker 1 to 5.
    out.push_back({t.id, processors[static_cast<std::size_t>(n)]});
  }
  if (out.size() != processors.size()) return {};
  std::sort(out.begin(), out.end(), [](const RasterBinding& a, const RasterBinding& b) { return a.processor < b.processor; });
  return out;
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)

int bindRasterWorkers(std::string_view glRenderer) {
  if (glRenderer.find(kSoftwareRenderer) == std::string_view::npos) return 0;
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  // A process id of 0 asks for the calling thread's own mask, so a limit set on that thread
  // narrows the list.
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 0;
  std::vector<int> processors;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &allowed)) processors.push_back(c);
  std::vector<RasterThread> threads;
  std::error_code ec;
  // With an error code given, a folder that cannot be opened yields an empty loop, and so no
  // bindings.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    int id = 0;
    const std::string tid = entry.path().filename().string();
    if (std::from_chars(tid.data(), tid.data() + tid.size(), id).ec != std::errc()) continue;
    std::ifstream comm(entry.path() / "comm");
    std::string name;
    // A thread may end between the listing and this read, and is then left out. Reading by line
    // also drops the trailing newline, which workerNumber would reject.
    if (comm && std::getline(comm, name)) threads.push_back({id, name});
  }
  int bound = 0;
  for (const RasterBinding& b : rasterBindings(glRenderer, threads, processors)) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(b.processor, &one);
    if (sched_setaffinity(b.thread, sizeof one, &one) == 0) ++bound;
  }
  return bound;
}

#else

int bindRasterWorkers(std::string_view) { return 0; }

#endif

}  // namespace mw
