#include "engine/core/fault.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace mw {
namespace {
std::atomic<std::size_t> faults{0};
}  // namespace

void assertionFailed(const char* condition, const char* why, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: engine invariant broken: %s (%s)\n", file, line, why, condition);
  std::fflush(stderr);
  std::abort();
}

namespace EngineFaults {
std::size_t count() { return faults.load(); }
void reset() { faults = 0; }
void note() { ++faults; }
}  // namespace EngineFaults

}  // namespace mw
