// Linked into every test executable: the environment each test process needs, set before
// any test runs. CTest cannot pass several ENVIRONMENT entries through test discovery.
#include <cstdlib>

namespace {

struct TestEnvironment {
  TestEnvironment() {
    // An existing value wins, so a developer can point a run elsewhere.
    setenv("MARLOWICK_SOURCE_DIR", MARLOWICK_TEST_SOURCE_DIR, 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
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
