/*
 * Checks how one frame of a pedal button sets or clears the shared rotate flag.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/packages/car/pedal_flag.h"

namespace mw {
namespace {

TEST(PedalFlag, ButtonsKeepItWhilePressedAndClearItOnceSlow) {
  struct Case {
    bool rotateBefore;
    bool pressed;
    float speed2;
    bool rotateAfter;
    const char* line;  // nullptr: no line
  };
  // A released button clears the flag at a speed2 of 1 but not at 1.5; a pressed one sets it at
  // both speeds tried.
  const Case cases[] = {{false, true, 0, true, "Entered...."},
                        {false, true, 50, true, "Entered...."},
                        {true, false, 1, false, "Out...."},
                        {true, false, 1.5f, true, nullptr}};  // still rolling: keeps spinning
  for (const Case& c : cases) {
    Log::clear();
    car::rotate = c.rotateBefore;
    car::speed2 = c.speed2;
    car::pedalButtonFrame(c.pressed);
    EXPECT_EQ(car::rotate, c.rotateAfter) << c.pressed << " " << c.speed2;
    if (c.line) {
      EXPECT_TRUE(Log::contains(c.line));
    } else {
      EXPECT_TRUE(Log::recent().empty());
    }
  }
  // Both values are globals, so they go back to rest for whatever test runs next.
  car::rotate = false;
  car::speed2 = 0;
}

}  // namespace
}  // namespace mw
