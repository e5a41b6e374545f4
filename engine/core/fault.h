#pragma once
// Our own bugs, kept apart from content errors: asserts on the engine's invariants, and a count
// of engine faults (an exception other than a missing reference, caught at a callback).
#include <cstddef>

namespace mw {

/// Prints the broken invariant with its place and aborts.
[[noreturn]] void assertionFailed(const char* condition, const char* why, const char* file, int line);

namespace EngineFaults {
/// Engine faults logged since the start or the last reset (tests expect none).
std::size_t count();
void reset();
/// Counts one; the world calls it as it logs the fault.
void note();
}  // namespace EngineFaults

}  // namespace mw

/// A programmer error, not bad content: checked in debug builds (every test build), where a
/// broken one aborts naming `why`.
#ifdef NDEBUG
#define MW_ASSERT(condition, why) ((void)sizeof(condition))
#else
#define MW_ASSERT(condition, why) \
  ((condition) ? (void)0 : ::mw::assertionFailed(#condition, why, __FILE__, __LINE__))
#endif
