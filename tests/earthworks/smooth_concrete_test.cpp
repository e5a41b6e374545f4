/*
 * Puts patches one after another into the ray of a standing vehicle and checks that each is
 * counted once, loses its collider and marker, and turns to the new material half a second later.
 * Progress is held in the static TimeController and rises by 2 a patch to 98; the frame after that
 * makes it 100 and starts the wait for the success dialog. The tests move the patches, not the
 * vehicle, so the frame of each hit is known exactly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/render/renderers.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"
#include "levelflow/TimeController.h"
#include "levelflow/classes.h"
#include "tasks/earthworks/classes.h"
#include "tasks/earthworks/smoothConcrete.h"

namespace mw {
namespace {

/// The smoothing vehicle at the origin facing +z, 49 patches in a far row, one more patch
/// without its marker and a box that is not a patch, and the dialogs on the main camera.
std::string smoothingScene() {
  // Each of the 49 entries ends in a comma, which is valid only because "bare" and "crate" follow
  // in the same list. Those two wait behind the vehicle, outside the ray.
  std::string patches;
  for (int n = 1; n <= 49; ++n)
    patches += R"({"name":"p)" + std::to_string(n) + R"(","tag":"rod","transform":{"position":[)" +
               std::to_string(10 * n) + R"(,0,300]},"components":[{"type":"BoxCollider","size":[2,1,2]},
      {"type":"MeshRenderer","color":"#777777"}],"children":[{"name":"Marker"}]},)";
  return R"({"scene":"smoothing","objects":[
    {"name":"Main Camera","tag":"MainCamera","components":[{"type":"Camera"},
      {"type":"GameDialogs","success":"Dialogs/Success","allBG":"Dialogs/Background"}]},
    {"name":"Dialogs","children":[{"name":"Success","active":false},{"name":"Background","active":false}]},
    {"name":"Patches","children":[)" + patches + R"(
      {"name":"bare","tag":"rod","transform":{"position":[0,0,-300]},"components":[{"type":"BoxCollider","size":[2,1,2]},
        {"type":"MeshRenderer"}]},
      {"name":"crate","transform":{"position":[0,0,-300]},"components":[{"type":"BoxCollider","size":[2,1,2]},
        {"type":"MeshRenderer"}],"children":[{"name":"Marker"}]}]},
    {"name":"Smoother","components":[{"type":"Rigidbody","useGravity":false},
      {"type":"smoothConcrete","frontoffSets":[0,0.2,0],"newMaterial":"#00FF00"}]}]})";
}

// Resets the static level state before loading, and runs one frame so that the start-up is over
// before a patch comes into reach.
struct Smoothing {
  Smoothing() {
    static bool registered = false;
    if (!registered) {
      registerLevelflowClasses();
      registerEarthworksClasses();
      registered = true;
    }
    resetLevelState();
    rt = std::make_unique<Runtime>();
    EXPECT_TRUE(rt->loadSceneJson(smoothingScene())) << rt->lastError();
    rt->step();
  }
  GameObject& patch(const std::string& name) { return *rt->find("Patches/" + name); }
  /// Puts the patch in the ray's path, 4 m ahead.
  void bringAhead(const std::string& name) { patch(name).transform().setPosition({0, 0, 4}); }
  // Pure green is the newMaterial of the scene; the patches begin grey or with the default colour,
  // so this value can only come from the swap.
  bool finished(const std::string& name) {
    return patch(name).getComponent<MeshRenderer>()->material.color == vec4(0, 1, 0, 1);
  }
  std::unique_ptr<Runtime> rt;
};

// Finished patches are left where they are, 4 m ahead. Their colliders are off, so the ray passes
// through them and reaches the next one.
TEST(SmoothConcrete, ProgressClimbsByTwoAndTheFrameAfterThe49thIsHundred) {
  Smoothing s;
  std::set<int> seen;
  for (int n = 1; n <= 49; ++n) {
    s.bringAhead("p" + std::to_string(n));
    s.rt->step();
    seen.insert(TimeController::Percentage);
    EXPECT_FALSE(s.patch("p" + std::to_string(n)).getComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(s.patch("p" + std::to_string(n)).child(0)->activeSelf()) << "its marker goes";
  }
  EXPECT_EQ(TimeController::Percentage, 98);
  for (int p : seen) EXPECT_EQ(p % 2, 0) << p;
  // The set drops repeated values, so 49 entries mean that each frame raised the progress: 2, 4
  // and so on up to 98.
  EXPECT_EQ(seen.size(), 49u) << "one patch a frame, each once";
  EXPECT_EQ(s.rt->logCount("it is working...."), 49u);
  s.rt->step();
  EXPECT_EQ(TimeController::Percentage, 100);

  GameObject& success = *s.rt->find("Dialogs/Success");
  // The dialog is due one second after progress reaches 100: still hidden after 58 frames, shown
  // after 61.
  s.rt->stepFrames(58);
  EXPECT_FALSE(success.activeSelf());
  s.rt->stepFrames(3);
  EXPECT_TRUE(success.activeSelf());
  EXPECT_TRUE(s.rt->find("Smoother")->getComponent<Rigidbody>()->isKinematic());
}

// Each hit needs its own timer and its own patch reference. Counted from the first hit, the second
// falls on frame 10, and the checks on frames 28, 31 and 41; by then the second patch is 18, 21
// and 31 frames old, and 30 frames make half a second.
TEST(SmoothConcrete, TwoHitsCloseTogetherEachTakeTheMaterialHalfASecondAfterTheirOwn) {
  Smoothing s;
  s.bringAhead("p1");
  s.rt->step();  // p1 hit
  s.rt->stepFrames(9);
  s.patch("p1").transform().setPosition({0, 0, 300});
  s.bringAhead("p2");
  s.rt->step();  // p2 hit, 10 frames after p1
  s.rt->stepFrames(18);
  EXPECT_FALSE(s.finished("p1"));
  s.rt->stepFrames(3);  // 30-31 frames after p1's hit
  EXPECT_TRUE(s.finished("p1"));
  EXPECT_FALSE(s.finished("p2")) << "not with p1's routine";
  s.rt->stepFrames(10);
  EXPECT_TRUE(s.finished("p2"));
}

// The crate has the collider, renderer and marker of a patch but not its tag, so it must stay
// untouched. The bare patch has the tag but no marker to hide.
TEST(SmoothConcrete, OnlyPatchesCountAndAPatchWithoutItsMarkerStillCountsOnce) {
  Smoothing s;
  s.bringAhead("crate");
  s.rt->stepFrames(40);
  EXPECT_EQ(TimeController::Percentage, 0);
  EXPECT_TRUE(s.patch("crate").getComponent<BoxCollider>()->enabled());
  EXPECT_TRUE(s.patch("crate").child(0)->activeSelf());
  EXPECT_EQ(s.rt->logCount("it is working...."), 0u);

  // The crate's collider is still on and would keep the ray from the patch brought to the same
  // place.
  s.patch("crate").transform().setPosition({0, 0, -300});
  s.bringAhead("bare");
  // Longer than the half second until the new material, and long enough for a second count to show
  // up as 4.
  s.rt->stepFrames(40);
  EXPECT_EQ(TimeController::Percentage, 2) << "a missing marker does not lose the patch";
  EXPECT_TRUE(s.finished("bare"));
}

// With the offset in world axes the ray starts at (0, 0.2, 3) and runs along +x into the patch at
// z 3. Turned with the vehicle, the offset would start it at (3, 0.2, 0), and it would pass the
// patch, which covers z from 2 to 4.
TEST(SmoothConcrete, RayOriginOffsetStaysInWorldAxes) {
  Smoothing s;
  Transform& car = s.rt->find("Smoother")->transform();
  car.setEulerAngles({0, 90, 0});  // facing +x
  s.rt->find("Smoother")->getComponent<smoothConcrete>()->frontoffSets = {0, 0.2f, 3};
  s.patch("p1").transform().setPosition({4, 0, 3});
  s.rt->step();
  EXPECT_EQ(TimeController::Percentage, 2);
}

}  // namespace
}  // namespace mw
