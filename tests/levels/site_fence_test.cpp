// The site is closed by solid fences: a vehicle driven flat out at one stays inside.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/runtime/runtime.h"
#include "tests/support/level_test.h"

namespace mw {
namespace {

using SiteFence = test::LevelTest;

struct FenceRun {
  int level;
  const char* vehicle;
  bool reverse;
  float fenceZ;  // the fence it is driven at
};

void key(Runtime& rt, Key k, bool down) {
  InputEvent e{down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp};
  e.key = k;
  rt.pushInput(e);
}

TEST_F(SiteFence, AVehicleDrivenFlatOutAtTheFenceStaysInside) {
  // Level 7's track north of the crane is blocked by the footings, so it backs into the fence.
  for (FenceRun run : {FenceRun{4, "Roller", false, 52}, FenceRun{5, "Tanker", false, 62},
                       FenceRun{6, "Loader", false, 52}, FenceRun{7, "Crane", true, -58}}) {
    SCOPED_TRACE("level " + std::to_string(run.level));
    load(run.level);
    rt().stepFrames(2);
    rt().press("Mission/MD/LSB");
    rt().stepFrames(60);
    if (run.reverse) {
      key(rt(), Key::R, true);
      rt().step();
      key(rt(), Key::R, false);
    }
    key(rt(), Key::W, true);
    GameObject* v = rt().find(run.vehicle);
    ASSERT_NE(v, nullptr);
    float start = v->transform().position().z, nearest = 1e9f;
    for (int second = 0; second < 50; ++second) {
      rt().stepFrames(60);
      nearest = std::min(nearest, std::fabs(run.fenceZ - v->transform().position().z));
    }
    key(rt(), Key::W, false);
    EXPECT_LT(nearest, 6.0f) << run.vehicle << " never reached the fence";
    EXPECT_EQ(run.fenceZ > start, run.fenceZ > v->transform().position().z)
        << run.vehicle << " went through the fence to z " << v->transform().position().z;
  }
}

}  // namespace
}  // namespace mw
