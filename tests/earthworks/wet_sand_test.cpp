/*
 * Loads a small task scene written as JSON text and checks what a particle hit does to a patch, to
 * the progress count, to the slab and to the tanker. The first test lets the particle stream run,
 * and the others deliver hits by hand, so they choose which patch is struck and when.
 * TimeController::Percentage is static and shared by the tests, and the expected totals hold only
 * if it is back at zero after each scene load. Freezing the tanker, capping progress and opening
 * the dialog happen in later frames, so those tests step the runtime after the hits.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/game_classes.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/renderers.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/TimeController.h"
#include "tasks/earthworks/wetSand.h"
#include "tests/support/task_scene.h"

namespace mw::test {
namespace {

/// A tanker with its spray pointing straight down over `under` (patch number, 0 for none),
/// and `patches` patches in a row far from it.
std::string wettingScene(int patches, int under, bool withConcrete = true) {
  std::string list;
  // Patches count from 1, so under = 0 matches none of them and leaves the spot below the spray
  // empty.
  for (int n = 1; n <= patches; ++n) {
    // The spray hangs at x = 0. Other patches start well to the side: patch 1 at 13, patch 3 at
    // 19, each 2 wide with a gap of 1 between neighbours.
    float x = n == under ? 0.0f : 10.0f + 3.0f * float(n);
    list += std::string(n > 1 ? "," : "") + R"({"name":"p)" + std::to_string(n) + R"(","tag":"rod",
      "transform":{"position":[)" + std::to_string(x) + R"(,0,0]},
      "components":[{"type":"MeshRenderer","enabled":false,"size":[2,0.05,2]},
                    {"type":"MeshCollider","size":[2,0.05,2]}],
      "children":[{"name":"Dry","components":[{"type":"MeshRenderer","size":[2,0.05,2]}]}]})";
  }
  // A patch starts dry: its own renderer is disabled and its Dry child shows. Without concrete the
  // key is left out altogether rather than set to an empty name.
  return R"({"scene":"task","objects":[
    {"name":"Main Camera","tag":"MainCamera","components":[{"type":"Camera"},
      {"type":"GameDialogs","success":"Dialogs/Success","allBG":"Dialogs/Background"}]},
    {"name":"Dialogs","children":[{"name":"Success","active":false},{"name":"Background","active":false}]},
    {"name":"Slab","transform":{"scale":[1,0.2,1]}},
    {"name":"Patches","children":[)" + list + R"(]},
    {"name":"Tanker","transform":{"position":[0,3,0]},"components":[{"type":"Rigidbody","useGravity":false}],
     "children":[{"name":"Spray","transform":{"rotation":[90,0,0]},
       "components":[{"type":"ParticleSystem","emissionRate":30,"startSpeed":4,"spread":2},
                     {"type":"wetSand")" + (withConcrete ? R"(,"concrete":"Slab")" : "") + R"(}]}]}]})";
}

struct Wetting {
  explicit Wetting(int patches, int under = 0, int level = 5, bool withConcrete = true) {
    registerGameClasses();
    Log::clear();
    rt = loadTaskScene(wettingScene(patches, under, withConcrete), level);
    // One frame runs before the test acts, so first-frame work is done by the time a hit arrives.
    rt->step();
    spray = rt->find("Tanker/Spray")->getComponent<wetSand>();
  }
  // The result is dereferenced unchecked, so n must lie between 1 and the number of patches built.
  GameObject& patch(int n) { return *rt->find("Patches/p" + std::to_string(n)); }
  /// A particle hit as the engine delivers it: a missing object ends the call with a log line.
  void hit(int n) {
    GameObject& p = patch(n);
    rt->world().guarded(*spray, "onParticleCollision", [&] { spray->onParticleCollision(p); });
  }
  bool wetLook(int n) { return patch(n).getComponent<MeshRenderer>()->enabled(); }
  // Reads child 0, so it cannot be asked once that child is destroyed.
  bool dryLook(int n) { return patch(n).child(0)->getComponent<MeshRenderer>()->enabled(); }
  bool hittable(int n) { return patch(n).getComponent<MeshCollider>()->enabled(); }
  bool won() { return rt->find("Dialogs/Success")->activeSelf(); }
  std::unique_ptr<Runtime> rt;
  // Points into the scene held by rt and is valid only as long as that is.
  wetSand* spray = nullptr;
};

TEST(WetSand, SprayWetsThePatchBelowOnceAndLeavesTheGroundAlone) {
  Wetting w(3, 2);
  w.rt->stepFrames(120);  // the stream keeps falling on the spot
  EXPECT_EQ(TimeController::Percentage, 2);
  EXPECT_TRUE(w.wetLook(2));
  EXPECT_FALSE(w.dryLook(2));
  EXPECT_FALSE(w.hittable(2));
  EXPECT_EQ(Log::count("its working...."), 1u);
  EXPECT_EQ(w.spray->selectedPatch.get(), &w.patch(2));
  for (int n : {1, 3}) {
    EXPECT_FALSE(w.wetLook(n)) << n;
    EXPECT_TRUE(w.dryLook(n) && w.hittable(n)) << n;
  }
  // Has no tag, unlike the patches, so the hit must not count.
  GameObject untagged(w.rt->world(), "Ground");
  w.spray->onParticleCollision(untagged);
  EXPECT_EQ(TimeController::Percentage, 2);
}

TEST(WetSand, FiftyPatchesInStepsOfTwoThenTheTankerStandsASecondBeforeTheDialog) {
  Wetting w(50);
  auto* body = w.rt->find("Tanker")->getComponent<Rigidbody>();
  // Fifty hits of 2 make exactly 100. The loop runs no frame after the last hit, so the freeze can
  // be pinned to the single step that follows.
  for (int n = 1; n <= 50; ++n) {
    w.hit(n);
    EXPECT_EQ(TimeController::Percentage, 2 * n);
    if (n < 50) {
      w.rt->step();
      EXPECT_FALSE(body->isKinematic()) << n;
    }
  }
  w.rt->step();
  EXPECT_TRUE(body->isKinematic()) << "frozen in the frame progress reaches 100";
  // The two runs bracket the wait: no dialog 55 frames after the freeze, but it is there after 65.
  w.rt->stepFrames(55);
  EXPECT_FALSE(w.won());
  w.rt->stepFrames(10);
  EXPECT_TRUE(w.won());
  EXPECT_EQ(TimeController::Percentage, 100);
}

TEST(WetSand, ProgressPastHundredIsBroughtBack) {
  Wetting w(2);
  // Steps of 2 from zero never pass 100, so an odd start is forced: 99 + 2 = 101. The hit itself
  // does not cap the value; the next frame does.
  TimeController::Percentage = 99;
  w.hit(1);
  EXPECT_EQ(TimeController::Percentage, 101);
  w.rt->step();
  EXPECT_EQ(TimeController::Percentage, 100);
}

TEST(WetSand, ConcreteIsLoweredOnlyInTheSlabLevel) {
  struct Case {
    int level;
    bool withConcrete;
    float slabY;
    std::size_t logged;
  };
  const Case cases[] = {
      {7, true, 0.2f - 2 * wetSand::kConcreteDrop, 2},
      {5, true, 0.2f, 2},
      {5, false, 0.2f, 2},  // elsewhere it may be left empty
      {7, false, 0.2f, 0},  // missing there: the patches still count and turn wet, unlogged
  };
  for (const Case& c : cases) {
    Wetting w(2, 0, c.level, c.withConcrete);
    w.hit(1);
    w.hit(2);
    EXPECT_EQ(TimeController::Percentage, 4) << c.level;
    EXPECT_TRUE(w.wetLook(2) && !w.hittable(2)) << c.level;
    EXPECT_FLOAT_EQ(w.rt->find("Slab")->transform().localScale().y, c.slabY) << c.level;
    EXPECT_EQ(Log::count("its working...."), c.logged) << c.level << " " << c.withConcrete;
  }
}

TEST(WetSand, APatchWithoutItsDryLookStillCountsOnlyOnce) {
  Wetting w(1);
  // Destruction takes effect at the end of a frame, hence the step before the hit. The count and
  // the collider switch must still happen although the log reports the missing child.
  w.rt->world().destroy(w.patch(1).child(0));
  w.rt->step();
  w.hit(1);
  w.rt->stepFrames(2);
  EXPECT_EQ(TimeController::Percentage, 2);
  EXPECT_FALSE(w.hittable(1));
  EXPECT_TRUE(w.rt->logContains("child 0"));
}

}  // namespace
}  // namespace mw::test
