// Linked into every test executable: the environment each test process needs, set before
// any test runs (CTest cannot pass several ENVIRONMENT entries through test discovery), and
// the check that fails a test in which the engine logged a fault.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/fault.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

// A fault is an exception that is not a missing reference: a bug, whichever test meets it. A
// test that provokes one on purpose says so with `mw::EngineFaults::reset()` once it has looked.
class EngineFaultCheck : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { mw::EngineFaults::reset(); }
  void OnTestEnd(const ::testing::TestInfo&) override {
    const std::size_t faults = mw::EngineFaults::count();
    if (faults == 0) return;
    std::string lines;
    for (const std::string& line : mw::Log::recent())
      if (line.starts_with(mw::World::kEngineFault)) lines += "\n  " + line;
    ADD_FAILURE() << faults << " engine fault(s) logged during the test:" << lines;
    mw::EngineFaults::reset();
  }
};

struct TestEnvironment {
  TestEnvironment() {
    // An existing value wins, so a developer can point a run elsewhere.
    setenv("MARLOWICK_SOURCE_DIR", MARLOWICK_TEST_SOURCE_DIR, 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EngineFaultCheck);
  }
};
const TestEnvironment environment;

}  // namespace

// Sanitizer options are read before main, so they are compiled in rather than set above.
#if defined(__SANITIZE_ADDRESS__) || defined(MARLOWICK_TEST_SANITIZE)
extern "C" const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0:strict_string_checks=1"; }
extern "C" const char* __lsan_default_options() {
  return "suppressions=" MARLOWICK_TEST_SOURCE_DIR "/cmake/lsan.supp:print_suppressions=0";
}
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
#endif
