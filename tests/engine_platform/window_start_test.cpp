// Opening the window leaves the environment as the player had it: programs the game starts
// later (a browser for a link) inherit what the window set only while SDL started.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/platform/window.h"

namespace mw {
namespace {

// The GL driver keeps one-time allocations in modules it unloads at exit, which the leak
// checker cannot name or suppress; allocations made while a GL window is open are not checked.
struct DriverLeaksIgnored {
#if defined(__SANITIZE_ADDRESS__)
  DriverLeaksIgnored() { __lsan_disable(); }
  ~DriverLeaksIgnored() { __lsan_enable(); }
#endif
};

bool openWindow() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return false;
  [[maybe_unused]] const DriverLeaksIgnored driverLeaks;
  WindowOptions o;
  o.width = 64;
  o.height = 64;
  o.videoDriver = "x11";
  o.pace = false;
  o.hidden = true;
  GameWindow w(o);
  return w.ok();
}

TEST(WindowStart, LeavesTheComposeTableSettingAsThePlayerHadIt) {
  unsetenv("XCOMPOSEFILE");
  if (!openWindow()) GTEST_SKIP() << "no X display to open a window on";
  EXPECT_EQ(std::getenv("XCOMPOSEFILE"), nullptr);
  setenv("XCOMPOSEFILE", "/home/player/.XCompose", 1);
  ASSERT_TRUE(openWindow());
  ASSERT_NE(std::getenv("XCOMPOSEFILE"), nullptr);
  EXPECT_EQ(std::string(std::getenv("XCOMPOSEFILE")), "/home/player/.XCompose");
  unsetenv("XCOMPOSEFILE");
}

}  // namespace
}  // namespace mw
