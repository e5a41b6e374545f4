// The spinners: per frame or per second, and the two that follow the car package's pedal flag.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "driving/classes.h"
#include "driving/rollerTryeRotate.h"
#include "driving/tyrerotate.h"
#include "engine/packages/car/pedal_flag.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"
#include "levelflow/classes.h"

namespace mw {
namespace {

// One object for each spinner, plus a loader and a roller whose components drive the tyres L1 to
// L4 and R1 to R2 by name.
const char* kProps = R"({"scene":"props","objects":[
  {"name":"Tyre","components":[{"type":"tyrerotate"}]},
  {"name":"Tyre1","components":[{"type":"tyrerotate1"}]},
  {"name":"Drum","components":[{"type":"rollerTryeRotate"}]},
  {"name":"Rig","components":[{"type":"cuberotatecamera"}]},
  {"name":"Table","components":[{"type":"rotationexcavator","t2":"t2","trexdifuse1":"trex"}]},
  {"name":"Shift","components":[{"type":"shift","materials":["#FF0000"],"t":"Tyre"}]},
  {"name":"Hum","components":[{"type":"AudioSource","clip":"engine"},{"type":"s"}]},
  {"name":"Loader","components":[{"type":"rotateLoadersTyres","tyre1":"L1","tyre2":"L2","tyre3":"L3","tyre4":"L4"},
    {"type":"rotateRollerTyre","tyre1":"R1","tyre2":"R2"}]},
  {"name":"L1","components":[{"type":"tyrerotate"}]},{"name":"L2","components":[{"type":"tyrerotate"}]},
  {"name":"L3","components":[{"type":"tyrerotate"}]},{"name":"L4","components":[{"type":"tyrerotate"}]},
  {"name":"R1","components":[{"type":"rollerTryeRotate"}]},{"name":"R2","components":[{"type":"rollerTryeRotate"}]}]})";

// Builds a fresh world with the given frame time. The classes are registered once for the process,
// whereas the level state and the pedal flag are globals that an earlier test may have changed, so
// they are reset on each call.
std::unique_ptr<Runtime> props(float dt) {
  static bool registered = false;
  if (!registered) {
    registerLevelflowClasses();
    registerDrivingClasses();
    registered = true;
  }
  resetLevelState();
  car::rotate = false;
  RuntimeOptions o;
  o.dt = dt;
  auto rt = std::make_unique<Runtime>(o);
  EXPECT_TRUE(rt->loadSceneJson(kProps)) << rt->lastError();
  return rt;
}

/// Degrees turned about the one axis the object turns about, from a known small turn.
float turned(Runtime& rt, const char* name, int axis) {
  // Euler angles wrap at a full turn, so callers keep the turns short enough to subtract two
  // readings.
  return rt.find(name)->transform().localEulerAngles()[axis];
}

TEST(Spinners, PerFrameTurnsFollowTheFrameRateAndTheTurntableFollowsTime) {
  struct Case {
    const char* name;
    int axis;
    float at60, at30;  // degrees after 5 frames at 60 fps, after 2 at 30
  };
  // The first four turn by a fixed step a frame: Tyre makes 50 / 5 = 10 degrees at 60 fps and 20 /
  // 2 = 10 at 30. Table turns by time: 1.5 degrees in 5/60 s and 1.2 in 2/30 s are both 18 degrees
  // a second.
  const Case cases[] = {{"Tyre", 2, 50, 20}, {"Tyre1", 0, 50, 20}, {"Drum", 1, 25, 10},
                        {"Rig", 1, 4, 1.6f},  {"Table", 1, 1.5f, 1.2f}};
  for (float dt : {1.0f / 60, 1.0f / 30}) {
    auto rt = props(dt);
    rt->step();  // the first frame's turns
    float before[5];
    // Taking a reading here makes the check independent of how far the first frame turned each
    // object.
    for (int i = 0; i < 5; ++i) before[i] = turned(*rt, cases[i].name, cases[i].axis);
    rt->stepFrames(dt < 0.02f ? 5 : 2);
    for (int i = 0; i < 5; ++i) {
      float want = dt < 0.02f ? cases[i].at60 : cases[i].at30;
      EXPECT_NEAR(turned(*rt, cases[i].name, cases[i].axis) - before[i], want, 0.05f) << cases[i].name << " dt " << dt;
    }
  }
}

TEST(Spinners, TheTyresSpinOnlyWhileThePedalFlagIsSetAndKeepTheirAngle) {
  auto rt = props(1.0f / 60);
  rt->step();
  // The scene leaves these spinners enabled, so it is the loader and roller components that
  // switched them off while the flag was clear.
  for (const char* t : {"L1", "L2", "L3", "L4"}) EXPECT_FALSE(rt->find(t)->getComponent<tyrerotate>()->enabled()) << t;
  EXPECT_FALSE(rt->find("R1")->getComponent<rollerTryeRotate>()->enabled());

  car::rotate = true;
  rt->stepFrames(3);
  for (const char* t : {"L1", "L4"}) EXPECT_TRUE(rt->find(t)->getComponent<tyrerotate>()->enabled()) << t;
  EXPECT_TRUE(rt->find("R2")->getComponent<rollerTryeRotate>()->enabled());

  car::rotate = false;
  // One frame passes before the angle is noted, so that the cleared flag has reached the tyres.
  rt->step();
  float held = turned(*rt, "L1", 2);
  rt->stepFrames(5);
  EXPECT_FLOAT_EQ(turned(*rt, "L1", 2), held);
  // Without this check a tyre that never turned would pass too, since its angle would also stay
  // the same.
  EXPECT_NE(held, 0);
}

}  // namespace
}  // namespace mw
