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

// The tanker's spray bar reaches 6.5 m to each side: turned along the west fence, its end must
// stop at the fence rather than pass through it.
TEST_F(SiteFence, TheTankersSprayBarStopsAtTheFence) {
  load(5);
  rt().stepFrames(2);
  rt().press("Mission/MD/LSB");
  rt().stepFrames(60);
  GameObject* bar = rt().find("Tanker/Body/SprayBar");
  ASSERT_NE(bar, nullptr);
  auto hold = [&](std::initializer_list<Key> keys, int frames, float& westmost) {
    for (Key k : keys) key(rt(), k, true);
    for (int f = 0; f < frames; ++f) {
      rt().step();
      const Transform& t = bar->transform();
      vec3 along = t.rotation() * vec3(0, 6.5f, 0);  // the bar's length runs along its own y
      westmost = std::min({westmost, (t.position() + along).x, (t.position() - along).x});
    }
    for (Key k : keys) key(rt(), k, false);
  };
  float westmost = 1e9f;
  hold({Key::W, Key::A}, 150, westmost);  // a quarter turn to the west
  hold({Key::W}, 900, westmost);          // up to the fence
  hold({Key::W, Key::D}, 900, westmost);  // and swing north along it
  EXPECT_LT(westmost, -30.0f) << "the bar never came near the west fence";
  EXPECT_GT(westmost, -34.0f) << "the spray bar went through the west fence";
}

}  // namespace
}  // namespace mw
