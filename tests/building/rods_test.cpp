// The rod level's placement: three bundles into three destination cubes, eight rods each.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/render/camera.h"
#include "tasks/building/detectGreenLight.h"
#include "tasks/building/fixRods.h"
#include "tests/building/lift_site.h"

namespace mw::test {
namespace {

// Lengths of the three copy lists. The third is longer than the eight rods of a bundle, and its
// two spare copies are expected to show as well.
struct RodSite {
  int copies1 = 8, copies2 = 8, copies3 = 10;
};

json rodSite(RodSite s = {}) {
  json more = json::array();
  more.push_back({{"name", "Overview"}, {"components", {{{"type", "Camera"}, {"enabled", false}}}}});
  more.push_back(copies("Copies1", s.copies1));
  more.push_back(copies("Copies2", s.copies2));
  more.push_back(copies("Copies3", s.copies3));
  for (int n = 1; n <= 3; ++n) {
    // Cubes stand at z = -30 and bundles at z = 30, 20 m or more to the side of the lifter, so
    // nothing is picked up or placed until a test asks for it.
    json cube = object("Cube" + std::to_string(n), {20 * n, 0, -30});
    cube["tag"] = "des" + std::to_string(n) + "Cube";
    cube["components"] = {{{"type", "BoxCollider"}, {"isTrigger", true}}};
    more.push_back(cube);
    // Each bundle is wired to all three lists, because the tests also drop a bundle at a cube with
    // another number.
    json rods = {{"type", "detectGreenLight"},
                 {"waitLifter", "Lifter"},
                 {"trackRodsBundle1", paths("Copies1", s.copies1)},
                 {"trackRodsBundle2", paths("Copies2", s.copies2)},
                 {"trackRodsBundle3", paths("Copies3", s.copies3)},
                 {"carCam", "CarCam"},
                 {"mainCam", "Overview"}};
    more.push_back(bundle("Bundle" + std::to_string(n), 8, {-20 * n, 0, 30}, rods));
  }
  return liftSite({{"type", "fixRods"}, {"obj", "Lifter/Forks"}}, more);
}

class Rods : public LiftSiteTest {
 protected:
  /// Bundle n reaches cube c, as if carried in: the lifter holds it.
  void dropAt(int bundleN, int cubeN) {
    fixRods::isPicked = true;
    GameObject& b = obj("Bundle" + std::to_string(bundleN));
    b.setParent(&obj("Lifter/Forks"), true);
    // The handler is called directly, so the bundle need not overlap the cube, and what it does at
    // once can be checked before a frame is stepped.
    b.getComponent<detectGreenLight>()->onTriggerEnter(the<Collider>("Cube" + std::to_string(cubeN)));
  }
  bool placing() {
    return !obj("CarCam").activeSelf() && the<Camera>("Overview").enabled() && kinematic("Lifter");
  }
  // Stricter than the opposite of placing(): each part must be back, and the flag cleared too, so
  // a half-finished hand-back fails both checks.
  bool handedBack() {
    return obj("CarCam").activeSelf() && !the<Camera>("Overview").enabled() && !kinematic("Lifter") &&
           !fixRods::isPicked;
  }
  // 0.3 s before the rods, then 0.35 s for each of the eight: 3.1 s.
  static constexpr float kPlacement = 0.3f + 8 * 0.35f;
};

TEST_F(Rods, ThreePlacementsEndAt34And66And100AndTheFirstTwoHandTheLifterBack) {
  load(rodSite());
  const vec3 drops[] = {{-1071.6f, 1198.2f, -913.0172f}, {-1071.6f, 1198.2f, -735.1f}, {-1071.6f, 1198.2f, -595.8f}};
  // The bundles add 34, 32 and 34; the totals hold for placements made in this order.
  const int ends[] = {34, 66, 100};
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    dropAt(n, n);
    EXPECT_TRUE(rt->logged("can drop ...."));
    EXPECT_FALSE(obj("Bundle" + std::to_string(n) + "/marker").activeSelf());
    EXPECT_FALSE(obj("Cube" + std::to_string(n)).activeSelf());
    EXPECT_EQ(obj("Bundle" + std::to_string(n)).parent(), nullptr);
    EXPECT_TRUE(kinematic("Bundle" + std::to_string(n)));
    EXPECT_TRUE(placing());
    run(kPlacement + 0.05f);
    EXPECT_EQ(TimeController::Percentage, ends[n - 1]);
    EXPECT_EQ(obj("Bundle" + std::to_string(n)).transform().position(), drops[n - 1]);
    for (int r = 0; r < 8; ++r) {
      EXPECT_FALSE(obj("Bundle" + std::to_string(n) + "/piece" + std::to_string(r)).activeSelf());
    }
    if (n < 3) {
      EXPECT_TRUE(handedBack());
    }
  }
  EXPECT_EQ(shownCopies("Copies1"), 8);
  EXPECT_EQ(shownCopies("Copies2"), 8);
  EXPECT_EQ(shownCopies("Copies3"), 10);
  EXPECT_TRUE(placing()) << "the last placement leaves the overview on and the lifter still";
  // The dialog is due 1 s after the placement ends. With the 0.05 s already run past that end, the
  // two checks fall at 0.95 s and 1.15 s.
  run(0.9f);
  EXPECT_FALSE(obj("Dialogs/Success").activeSelf());
  run(0.2f);
  EXPECT_TRUE(obj("Dialogs/Success").activeSelf());
}

// 0 while the bundle moves to its drop point.
TEST_F(Rods, ProgressClimbsThreeARodFromTheStartBonus) {
  load(rodSite());
  dropAt(1, 1);
  std::set<int> seen;
  // 240 frames are 4 s, longer than the 3.1 s placement. Reading the value after each frame
  // catches a skipped or an extra number: 10 at the start and 3 for each rod give 10 + 8 * 3 = 34.
  // The set does not record the order.
  for (int f = 0; f < 240; ++f) {
    rt->step();
    seen.insert(TimeController::Percentage);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 10, 13, 16, 19, 22, 25, 28, 31, 34}));
}

TEST_F(Rods, TheThirdCubeFirstHandsTheLifterBackSoTheLevelCanGoOn) {
  load(rodSite());
  dropAt(1, 3);
  run(kPlacement + 0.05f);
  EXPECT_EQ(TimeController::Percentage, 34);
  // In the test above the placement at cube 3 keeps the lifter, but there it came last. Being last
  // therefore goes by how many bundles are placed, not by which cube is reached.
  EXPECT_TRUE(handedBack());
  dropAt(2, 1);
  run(kPlacement + 0.05f);
  dropAt(3, 2);
  run(kPlacement + 0.05f);
  EXPECT_EQ(TimeController::Percentage, 100);
  run(1.1f);
  EXPECT_TRUE(obj("Dialogs/Success").activeSelf());
}

TEST_F(Rods, AShortCopyListIsReportedAtLoadAndItsRodsStillCount) {
  // Only the first list is shortened; the others keep their defaults. Three rods have no copy to
  // show but still add 3 each, so the end is 34 as with a full list.
  load(rodSite({.copies1 = 5}));
  EXPECT_TRUE(rt->logContains("trackRodsBundle1 has 5 entries for 8 pieces"));
  dropAt(1, 1);
  run(kPlacement + 0.05f);
  EXPECT_EQ(TimeController::Percentage, 34);
  EXPECT_EQ(shownCopies("Copies1"), 5);
  EXPECT_TRUE(handedBack());
}

TEST_F(Rods, OtherTagsAndASecondCubeDoNothing) {
  load(rodSite());
  auto& rods = the<detectGreenLight>("Bundle1");
  obj("Cube2").tag = "rod";
  rods.onTriggerEnter(the<Collider>("Cube2"));
  EXPECT_FALSE(rods.dropped());
  EXPECT_EQ(TimeController::Percentage, 0);
  dropAt(1, 1);
  run(kPlacement + 0.05f);
  // The tag is a valid one this time: it is the earlier drop that makes the bundle ignore the
  // cube, which stays active.
  rods.onTriggerEnter(the<Collider>("Cube3"));
  EXPECT_TRUE(obj("Cube3").activeSelf());
  EXPECT_EQ(TimeController::Percentage, 34);
}

// Left where it was set down with the lifter just handed back, the empty bundle is in
// front of the forks: it must not be taken up and placed a second time.
TEST_F(Rods, APlacedBundleIsNotPickedUpAgain) {
  load(rodSite());
  dropAt(1, 1);
  run(kPlacement + 0.05f);
  ASSERT_TRUE(handedBack());
  const vec3 at = obj("Bundle1").transform().position();
  // From 4 m behind, the bundle's near face is 3 m ahead, well within the forks' 8 m reach.
  obj("Lifter").transform().setPosition(at - vec3(0, 0, 4));
  rt->stepFrames(3);
  EXPECT_FALSE(fixRods::isPicked);
  EXPECT_EQ(obj("Bundle1").parent(), nullptr);
}

}  // namespace
}  // namespace mw::test
