/*
 * Times benchmark workloads and condenses their rounds into minimum, median and maximum. Callers
 * pin the thread first, then pass workloads that return their own figure, often taken with
 * threadSeconds.
 */
#include "bench/table/measure.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace bench {

double threadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

int pinToCurrentProcessor() {
  // MW_BENCH_CPU=N picks the processor (a shared machine keeps some free for others).
  int cpu = -1;
  // Text that is not wholly a number in range, such as 3x, is ignored and the current processor is
  // used.
  if (const char* chosen = std::getenv("MW_BENCH_CPU"); chosen && *chosen) {
    char* end = nullptr;
    long n = std::strtol(chosen, &end, 10);
    if (*end == '\0' && n >= 0 && n < CPU_SETSIZE) cpu = static_cast<int>(n);
  }
  if (cpu < 0) cpu = sched_getcpu();
  if (cpu < 0) return -1;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  return sched_setaffinity(0, sizeof set, &set) == 0 ? cpu : -1;
}

Spread spreadOf(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  // The middle of 5 values is index 2; an even count takes the upper middle one.
  return {v.front(), v[v.size() / 2], v.back()};
}

PairResult measurePair(const Run& ours, const Run& floor, int rounds) {
  // MW_BENCH_SIDE=ours or =floor runs one side only (for a profiler).
  const char* only = std::getenv("MW_BENCH_SIDE");
  const bool runOurs = !only || std::strcmp(only, "floor") != 0;
  const bool runFloor = !only || std::strcmp(only, "ours") != 0;
  std::vector<double> a, b, r;
  for (int i = 0; i < rounds; ++i) {
    a.push_back(runOurs ? ours() : 0);
    b.push_back(runFloor ? floor() : 0);
    // A side left out, or a floor of 0, gives ratio 0 instead of a division by zero.
    r.push_back(b.back() > 0 ? a.back() / b.back() : 0);
  }
  return {spreadOf(a), spreadOf(b), spreadOf(r), rounds};
}

Spread measure(const Run& run, int rounds) {
  std::vector<double> v;
  for (int i = 0; i < rounds; ++i) v.push_back(run());
  return spreadOf(v);
}

}  // namespace bench
