// The guide markers' pulse, the stones counted at the skip, and the small movers of the yard.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"
#include "levelflow/TimeController.h"
#include "levelflow/classes.h"
#include "tasks/earthworks/classes.h"

namespace mw {
namespace {

// Class registration is done once for the process, while the level's static counters are reset on
// each call, so that no test inherits another's stones or progress. A scene that fails to load is
// reported with the runtime's message, and the runtime is still returned.
std::unique_ptr<Runtime> load(const std::string& objects) {
  static bool registered = false;
  if (!registered) {
    registerLevelflowClasses();
    registerEarthworksClasses();
    registered = true;
  }
  resetLevelState();
  auto rt = std::make_unique<Runtime>();
  EXPECT_TRUE(rt->loadSceneJson(R"({"scene":"yard","objects":[)" + objects + "]}")) << rt->lastError();
  return rt;
}

/// 49 markers of different scales, `leftEmpty` (0 for none) not set on the behaviour.
std::string markers(int leftEmpty) {
  // Marker n gets the height 0.05 + 0.01 n, from 0.06 to 0.54, so the markers begin both below and
  // above the common target height. The entries in fields start with a comma because they are
  // appended after the component's type.
  std::string list, fields;
  for (int n = 1; n <= 49; ++n) {
    std::string id = std::to_string(n);
    list += std::string(n > 1 ? "," : "") + R"({"name":"m)" + id + R"(","transform":{"scale":[1,)" +
            std::to_string(0.05 + 0.01 * n) + ",1]}}";
    // The skipped marker still exists in the scene; only the reference to it is missing.
    if (n != leftEmpty) fields += R"(,"indi)" + id + R"(":"Markers/m)" + id + R"(")";
  }
  return R"({"name":"Markers","children":[)" + list + R"(]},{"name":"Pulse","components":[{"type":"animateIncations")" +
         fields + "}]}";
}

// The markers are started in numerical order, and an empty field ends the start-up there: with
// field 20 unset, 1 to 19 pulse and 20 to 49 stay still. What already started keeps running.
TEST(AnimateIncations, AllMarkersPulseFromTheFirstFrameAndAnEmptyFieldStopsTheRest) {
  struct Case {
    int leftEmpty;
    int pulsing;  // markers 1..pulsing move, the others stay
  };
  for (Case c : {Case{0, 49}, Case{20, 19}}) {
    auto rt = load(markers(c.leftEmpty));
    rt->stepFrames(2);
    // In step: every pulsing marker is the same fraction of the way to (5, 0.1845299, 6),
    // whatever its own scale.
    float first = 0;
    for (int n = 1; n <= 49; ++n) {
      vec3 scale = rt->find("Markers/m" + std::to_string(n))->transform().localScale();
      float start = 0.05f + 0.01f * float(n);
      // Width goes from 1 to 5, so this is the fraction of the way covered: a width of 1.2 means
      // 0.05. Marker 1 supplies the value the others are compared with.
      float along = (scale.x - 1) / 4;
      if (n == 1) first = along;
      if (n <= c.pulsing) {
        EXPECT_GT(along, 0) << n;
        EXPECT_NEAR(along, first, 1e-4f) << n;
        // Dividing by each marker's own distance makes shrinking and growing comparable, as the
        // signs cancel. The divisor is not zero for any n, since no start height equals 0.1845299.
        EXPECT_NEAR((scale.y - start) / (0.1845299f - start), along, 1e-3f) << n;
        EXPECT_NEAR((scale.z - 1) / 5, along, 1e-4f) << n;
      } else {
        EXPECT_FLOAT_EQ(scale.x, 1) << "after an empty field: marker " << n;
      }
    }
    // Back at its own scale after a full swing there and back.
    rt->stepFrames(60);
    // The 60 extra frames are one full swing of a second, so frame 62 must show the same width as
    // frame 2. The fraction is turned back into a width by the inverse of the formula above.
    EXPECT_NEAR(rt->find("Markers/m1")->transform().localScale().x, 1 + 4 * first, 1e-3f);
  }
}

// A stone with its trigger on a body, the skip's cube beside it.
const char* kYard = R"(
  {"name":"desCube","transform":{"position":[0,0.5,3]},"components":[{"type":"BoxCollider","isTrigger":true,"size":[2,1,2]}]},
  {"name":"Bin","transform":{"position":[0,0.5,-3]},"components":[{"type":"BoxCollider","isTrigger":true,"size":[2,1,2]}]},
  {"name":"Stone","transform":{"position":[0,0.5,0]},"components":[
    {"type":"Rigidbody","isKinematic":true,"useGravity":false},
    {"type":"SphereCollider","isTrigger":true,"radius":0.4},{"type":"stoneRemover"}]})";

// The stone visits the bin, goes home, reaches the cube, goes home and reaches the cube again. Of
// these three contacts only the first with the cube counts, for 10 points; the bin has the same
// kind of trigger and differs only by name and place.
TEST(StoneRemover, AStonePushedOutAndBackCountsOnceAndOnlyAtTheCube) {
  auto rt = load(kYard);
  Transform& stone = rt->find("Stone")->transform();
  rt->stepFrames(3);
  for (vec3 at : {vec3(0, 0.5f, -3), vec3(0, 0.5f, 0), vec3(0, 0.5f, 3), vec3(0, 0.5f, 0), vec3(0, 0.5f, 3)}) {
    // Three frames at each stop let entry and exit be reported separately. At home the stone, with
    // radius 0.4, touches neither box, as they begin 2 m away.
    stone.setPosition(at);
    rt->stepFrames(3);
  }
  EXPECT_EQ(TimeController::stoneCounter, 1);
  EXPECT_EQ(TimeController::Percentage, 10);
}

// All ten stones arrive in the same frame and at the same spot, so none may be lost when several
// triggers fire together.
TEST(StoneRemover, TenStonesGiveHundred) {
  std::string stones = R"({"name":"desCube","transform":{"position":[0,0.5,3]},
    "components":[{"type":"BoxCollider","isTrigger":true,"size":[2,1,2]}]})";
  // The stones start 4 m apart and far behind the cube, clear of it and of one another.
  for (int n = 0; n < 10; ++n)
    stones += R"(,{"name":"Stone)" + std::to_string(n) + R"(","transform":{"position":[)" + std::to_string(4 * n) + R"(,0.5,-20]},
      "components":[{"type":"Rigidbody","isKinematic":true,"useGravity":false},
        {"type":"SphereCollider","isTrigger":true,"radius":0.4},{"type":"stoneRemover"}]})";
  auto rt = load(stones);
  rt->stepFrames(2);
  for (int n = 0; n < 10; ++n) rt->find("Stone" + std::to_string(n))->transform().setPosition({0, 0.5f, 3});
  rt->stepFrames(2);
  EXPECT_EQ(TimeController::stoneCounter, 10);
  EXPECT_EQ(TimeController::Percentage, 100);
}

TEST(Bullet, FliesForwardAndIsGoneAfterTwoRealSecondsEvenWhilePaused) {
  auto rt = load(R"({"name":"Shot","transform":{"rotation":[0,90,0]},"components":[{"type":"Bullet"}]})");
  rt->stepFrames(30);
  vec3 p = rt->find("Shot")->transform().position();
  // A quarter turn about Y points the forward axis along +x. Thirty frames with 29 moves give
  // about 0.39; the tolerance of 0.02 covers one move more or less.
  EXPECT_NEAR(p.x, 0.8f * 29 / 60, 0.02f) << "along its own forward axis, 0.8 a second";
  EXPECT_NEAR(p.z, 0, 1e-4f);
  // A time scale of 0 stops the flight but not the lifetime, which runs on real time. After 90
  // frames, or 1.5 s, the bullet must still exist; after 122, about 2.03 s, it must be gone.
  rt->world().setTimeScale(0);
  rt->stepFrames(60);
  ASSERT_NE(rt->find("Shot"), nullptr);
  EXPECT_FLOAT_EQ(rt->find("Shot")->transform().position().x, p.x) << "paused, it holds still";
  rt->stepFrames(32);
  EXPECT_EQ(rt->find("Shot"), nullptr) << "gone 2 s of real time after it was made";
}

// Puts the movers into one scene, since they share no state apart from the shadow following the
// walker. The idle object has both behaviours with empty targets and must neither move nor stop
// the others.
TEST(SmallMovers, EnemWalksToItsTargetTargetflowFollowsItAndDelItSelfRisesPerFrame) {
  auto rt = load(R"({"name":"Goal","transform":{"position":[3,0,4]}},
    {"name":"Walker","components":[{"type":"enem","Target":"Goal"}]},
    {"name":"Idle","transform":{"position":[1,1,1]},"components":[{"type":"enem"},{"type":"targetflow"}]},
    {"name":"Shadow","transform":{"position":[0,7,0]},"components":[{"type":"targetflow","target":"Walker"}]},
    {"name":"Riser","components":[{"type":"DelItSelf"}]})");
  rt->stepFrames(60);
  EXPECT_NEAR(glm::length(rt->find("Walker")->transform().position()), 1, 0.02f) << "1 unit a second";
  vec3 w = rt->find("Walker")->transform().position(), sh = rt->find("Shadow")->transform().position();
  EXPECT_NEAR(sh.x, w.x, 0.02f);
  // Only x and z are taken from the target; the follower keeps its own height, 7.
  EXPECT_NEAR(sh.z, w.z, 0.02f);
  EXPECT_FLOAT_EQ(sh.y, 7);
  EXPECT_NEAR(rt->find("Riser")->transform().localPosition().y, 6, 1e-3f);
  EXPECT_EQ(rt->find("Idle")->transform().position(), vec3(1, 1, 1)) << "no target: nothing moves";
  // The goal is 5 units away and six seconds have now passed, so a walker without a stop would
  // have overshot. The exact comparison also rules out jitter around the target.
  rt->stepFrames(300);
  EXPECT_EQ(rt->find("Walker")->transform().position(), vec3(3, 0, 4)) << "it stops on the target";

  float before = rt->find("Riser")->transform().localPosition().y;
  // The rise is 0.1 a frame whatever the frame's length: 60 frames gave 6, and 30 frames of double
  // length give 3, although both last a second.
  rt->setDt(1.0f / 30);
  rt->stepFrames(30);  // a second at 30 fps rises half as far as one at 60
  EXPECT_NEAR(rt->find("Riser")->transform().localPosition().y - before, 3, 1e-3f);
}

}  // namespace
}  // namespace mw
