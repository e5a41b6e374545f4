/*
 * Checks a vehicle that lowers the mound in its ray until the mound is flat enough to be exchanged
 * for a finished patch. Flatness is judged for mounds anywhere, not just the one ahead, so the
 * tests can set a distant mound low instead of driving to it. Each exchange adds 3 to the static
 * progress, and after the 28th the next frame makes it 100 and leads to the success dialog. A
 * scene is built from a list of mounds to place, a heading and a ray offset, and the fixture
 * resets the level state before loading it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "driving/classes.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"
#include "levelflow/TimeController.h"
#include "levelflow/classes.h"
#include "tasks/earthworks/classes.h"
#include "tasks/earthworks/smoothSand.h"

namespace mw {
namespace {

// Places one numbered mound; n counts from 1, like the object names. With the default scale the
// mound is 3 high and 4 wide.
struct Mound {
  int n;
  vec3 position;
  vec3 scale{4, 3, 4};
};

/// The levelling vehicle facing `yaw`, the 28 mounds far away unless placed, markers, patches
/// and the dialogs on the main camera.
std::string levellingScene(std::vector<Mound> placed, float yaw = 0, vec3 offset = {0, 0.2f, 0}) {
  auto v3 = [](vec3 v) {
    return "[" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + "]";
  };
  std::string mounds, markers, patches, fields;
  for (int n = 1; n <= 28; ++n) {
    // Mounds not listed stand 40 m apart at z 200, so the ray meets only those a test has placed.
    Mound m{n, vec3(40.0f * float(n), 0, 200)};
    for (const Mound& p : placed)
      if (p.n == n) m = p;
    std::string id = std::to_string(n);
    // The collider's centre is half its height above the origin, so the mound stands on the ground
    // and shrinking lowers its top while its foot stays at y 0, in the ray's way.
    mounds += std::string(n > 1 ? "," : "") + R"({"name":"mud)" + id + R"(","transform":{"position":)" + v3(m.position) +
              R"(,"scale":)" + v3(m.scale) + R"(},"components":[{"type":"BoxCollider","center":[0,0.5,0]}]})";
    markers += std::string(n > 1 ? "," : "") + R"({"name":"indi)" + id + R"("})";
    patches += std::string(n > 1 ? "," : "") + R"({"name":"patch)" + id + R"(","active":false})";
    // Ties sand, indi and patch of the same number together. The leading comma lets the fields
    // follow the offset in the component.
    fields += R"(,"sand)" + id + R"(":"Mounds/mud)" + id + R"(","indi)" + id + R"(":"Markers/indi)" + id +
              R"(","patch)" + id + R"(":"Patches/patch)" + id + R"(")";
  }
  return R"({"scene":"levelling","objects":[
    {"name":"Main Camera","tag":"MainCamera","components":[{"type":"Camera"},
      {"type":"GameDialogs","success":"Dialogs/Success","allBG":"Dialogs/Background"}]},
    {"name":"Dialogs","children":[{"name":"Success","active":false},{"name":"Background","active":false}]},
    {"name":"Mounds","children":[)" + mounds + R"(]},
    {"name":"Markers","children":[)" + markers + R"(]},
    {"name":"Patches","children":[)" + patches + R"(]},
    {"name":"Roller","transform":{"position":[0,0,0],"rotation":[0,)" + std::to_string(yaw) + R"(,0]},
     "components":[{"type":"Rigidbody","useGravity":false},
       {"type":"smoothSand","frontoffSets":)" + v3(offset) + fields + R"(}]}]})";
}

struct Levelling {
  explicit Levelling(std::vector<Mound> placed = {}, float yaw = 0, vec3 offset = {0, 0.2f, 0}) {
    static bool registered = false;
    if (!registered) {
      registerLevelflowClasses();
      registerDrivingClasses();
      registerEarthworksClasses();
      registered = true;
    }
    resetLevelState();
    rt = std::make_unique<Runtime>();
    EXPECT_TRUE(rt->loadSceneJson(levellingScene(std::move(placed), yaw, offset))) << rt->lastError();
    rt->step();
    sand = rt->find("Roller")->getComponent<smoothSand>();
  }
  GameObject& mud(int n) { return *rt->find("Mounds/mud" + std::to_string(n)); }
  // A height of 0.3 is low enough to count as level. Width and depth are kept, so only the height
  // can trigger the exchange.
  void flatten(int n) {
    vec3 s = mud(n).transform().localScale();
    mud(n).transform().setLocalScale({s.x, 0.3f, s.z});
  }
  /// Frames of contact until mound `n` is swapped for its patch.
  int framesToLevel(int n) {
    // The limit ends the loop if the mound is never exchanged; the caller then gets 2000, which
    // fails its upper bound instead of hanging the run.
    int frames = 0;
    while (mud(n).activeSelf() && frames < 2000) {
      rt->step();
      ++frames;
    }
    return frames;
  }
  std::unique_ptr<Runtime> rt;
  smoothSand* sand = nullptr;
};

// The 28 patches give 28 times 3, or 84, and the rest comes as one jump. Sampling every frame
// shows that no value between 84 and 100 appears.
TEST(SmoothSand, ProgressClimbsByThreeThenJumpsToHundred) {
  Levelling l;
  std::set<int> seen;
  // -1 means not seen yet, so only the first frame with each value is kept.
  long long first84 = -1, first100 = -1;
  for (int n = 1; n <= 28; ++n) {
    l.flatten(n);
    for (int i = 0; i < 3; ++i) {
      l.rt->step();
      int p = TimeController::Percentage;
      seen.insert(p);
      if (p == 84 && first84 < 0) first84 = l.rt->world().time().frameCount;
      if (p == 100 && first100 < 0) first100 = l.rt->world().time().frameCount;
    }
  }
  for (int p : seen) EXPECT_TRUE(p == 100 || (p % 3 == 0 && p <= 84)) << p;
  EXPECT_EQ(seen.count(84), 1u);
  EXPECT_EQ(first100, first84 + 1) << "100 comes in the frame after the 28th patch counts";
}

TEST(SmoothSand, PatchCountsOnceAndSwapsItsObjects) {
  Levelling l;
  l.flatten(5);
  // The mound stays flat for 20 frames, so only its check entry stops it from counting again. That
  // array is zero-based: mound 5 clears check[4], and check[5] still belongs to the untouched
  // mound 6.
  l.rt->stepFrames(20);  // its routine is started again every frame
  EXPECT_EQ(TimeController::Percentage, 3);
  EXPECT_FALSE(l.mud(5).activeSelf());
  EXPECT_FALSE(l.rt->find("Markers/indi5")->activeSelf());
  EXPECT_TRUE(l.rt->find("Patches/patch5")->activeSelf());
  EXPECT_FALSE(l.sand->check[4]);
  EXPECT_TRUE(l.sand->check[5]);
}

// Losing about 2.7 of its height in 27 to 30 frames means roughly 0.1 a frame. Mound 16 is
// measured against that result: if the first takes 28 frames, it may take from 252 to 308. Each
// temporary fixture is destroyed before the next one resets the shared state.
TEST(SmoothSand, RayFlattensTheMoundAheadAndPatch16TakesTenTimesLonger) {
  int frames1 = Levelling({{1, {0, 0, 5}}}).framesToLevel(1);
  int frames16 = Levelling({{16, {0, 0, 5}}}).framesToLevel(16);
  EXPECT_GE(frames1, 27);
  EXPECT_LE(frames1, 30);
  EXPECT_GE(frames16, 9 * frames1);
  EXPECT_LE(frames16, 11 * frames1);
}

TEST(SmoothSand, NamesMatchWhole) {
  // "mud1" ahead of the ray is not "mud10": only the hit mound shrinks.
  Levelling l({{10, {0, 0, 5}}});
  // Mound 1 stands in the far row, so its height could change only if the hit on "mud10" were
  // matched by the beginning of the name.
  l.rt->stepFrames(5);
  EXPECT_LT(l.mud(10).transform().localScale().y, 3);
  EXPECT_FLOAT_EQ(l.mud(1).transform().localScale().y, 3);
}

TEST(SmoothSand, RayOriginOffsetDoesNotTurnWithTheVehicle) {
  // Facing +X with the offset 2 along world +Z: the mound at z = 2 is in the ray's path only
  // if the offset stays in world axes.
  Levelling l({{1, {5, 0, 2}, {1, 3, 1}}}, 90, {0, 0.5f, 2});
  // The ray starts at (0, 0.5, 2) and meets the mound, which covers z from 1.5 to 2.5. An offset
  // turned with the vehicle would start it at (2, 0.5, 0) and miss.
  l.rt->step();
  EXPECT_LT(l.mud(1).transform().localScale().y, 3);
  // Stops the test before the next line reads the name through a null object.
  ASSERT_NE(l.sand->hit.gameObject(), nullptr);
  EXPECT_EQ(l.sand->hit.gameObject()->name, "mud1");
}

TEST(SmoothSand, SuccessOneSecondAfterCompletionAndAgainFromEveryLaterRoutine) {
  Levelling l;
  // Starts from the value 28 patches would give, so the finish can be tested without levelling
  // one.
  TimeController::Percentage = 84;
  l.rt->step();
  EXPECT_EQ(TimeController::Percentage, 100);
  GameObject& success = *l.rt->find("Dialogs/Success");
  auto* body = l.rt->find("Roller")->getComponent<Rigidbody>();
  // The dialog and the stop of the vehicle's body are both due one second after completion:
  // neither after 58 frames, both after 61.
  l.rt->stepFrames(58);
  EXPECT_FALSE(success.activeSelf());
  EXPECT_FALSE(body->isKinematic());
  l.rt->stepFrames(3);
  EXPECT_TRUE(success.activeSelf());
  EXPECT_TRUE(body->isKinematic());
  EXPECT_TRUE(TimeController::isGamePaused);

  // One dialog call per frame from here on, each from a routine started a second before.
  success.setActive(false);
  // A routine is started in every frame after completion, so once the first has ended, another
  // ends in each frame. A dialog closed by hand is therefore open again after a single step.
  l.rt->step();
  EXPECT_TRUE(success.activeSelf());
}

}  // namespace
}  // namespace mw
