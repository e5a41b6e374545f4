#pragma once
// Timing for the benchmark table: this thread's CPU time (a shared machine's other work does
// not count), three rounds, and pairs measured turn about so drift hits both sides alike.
#include <functional>
#include <string>
#include <vector>

namespace bench {

/// Seconds of CPU time this thread has used.
double threadSeconds();

/// Runs on one processor, so both sides of a pair share its caches: MW_BENCH_CPU if set,
/// else the one the process is on now (start it under taskset to choose among several).
/// Returns the processor number, or -1 when pinning failed.
int pinToCurrentProcessor();

struct Spread {
  double min = 0, median = 0, max = 0;
};
Spread spreadOf(std::vector<double> values);

/// One measured run: returns the figure of that run (e.g. ms per frame).
using Run = std::function<double()>;

struct PairResult {
  Spread ours, floor;
  Spread ratio;  // ours / floor, pair by pair
  int rounds = 0;
};
/// A, B, A, B, ... `rounds` times each.
PairResult measurePair(const Run& ours, const Run& floor, int rounds = 3);
Spread measure(const Run& run, int rounds = 3);

/// Keeps a value alive so the optimiser cannot drop the work that made it.
template <class T>
inline void keep(const T& value) {
  asm volatile("" : : "r,m"(value) : "memory");
}

}  // namespace bench
