// The craft machine: slab bundles carried into it are fed in twenty slabs at a time.
#include <gtest/gtest.h>

#include "tasks/building/detectCraftMachine.h"
#include "tasks/building/dropSlaps.h"
#include "tasks/building/lifter.h"
#include "tests/building/lift_site.h"

namespace mw::test {
namespace {

json craftSite(int copies1 = 20) {
  json more = json::array();
  more.push_back(copies("Copies1", copies1));
  more.push_back(copies("Copies2", 20));
  json machine = object("Machine", {0, 0, -30});
  machine["tag"] = "craft";
  machine["components"] = {{{"type", "BoxCollider"}, {"isTrigger", true}}};
  more.push_back(machine);
  json logger = object("Logger", {0, 0, -60});
  logger["components"] = {{{"type", "BoxCollider"}, {"isTrigger", true}}, {{"type", "dropSlaps"}}};
  more.push_back(logger);
  for (const char* name : {"BundleA", "BundleB"}) {
    json feed = {{"type", "detectCraftMachine"},
                 {"waitLifter", "Lifter"},
                 {"slapsBundle1", paths("Copies1", copies1)},
                 {"slapsBundle2", paths("Copies2", 20)}};
    more.push_back(bundle(name, 20, {name[6] == 'A' ? -20 : 20, 0, 30}, feed));
  }
  return liftSite({{"type", "lifter"},
                   {"obj", "Lifter/Forks"},
                   {"waitLifter", "Lifter"},
                   {"slapsBundle1", paths("Copies1", copies1)},
                   {"slapsBundle2", paths("Copies2", 20)}},
                  more);
}

class CraftMachine : public LiftSiteTest {
 protected:
  void feed(const char* name) {
    lifter::isPicked = true;
    GameObject& b = obj(name);
    b.setParent(&obj("Lifter/Forks"), true);
    b.getComponent<detectCraftMachine>()->onTriggerEnter(the<Collider>("Machine"));
  }
  static constexpr float kPlacement = 0.3f + 20 * 0.35f;
};

TEST_F(CraftMachine, TheFirstBundleRunsPlacementOneAndHandsTheLifterBackTheSecondEndsTheLevel) {
  load(craftSite());
  feed("BundleA");
  EXPECT_TRUE(rt->logged("can drop ...."));
  EXPECT_FALSE(obj("BundleA/marker").activeSelf());
  EXPECT_TRUE(kinematic("Lifter"));
  EXPECT_TRUE(kinematic("BundleA"));
  EXPECT_EQ(obj("BundleA").parent(), nullptr);
  run(kPlacement + 0.05f);
  EXPECT_EQ(TimeController::Percentage, 50);
  EXPECT_FALSE(kinematic("Lifter"));
  EXPECT_FALSE(lifter::isPicked);
  EXPECT_FALSE(TimeController::isfirsttime);
  EXPECT_EQ(shownCopies("Copies1"), 20);
  EXPECT_EQ(obj("BundleA").transform().position(), vec3(-1097.04f, 1202.81f, -770.3f));

  feed("BundleB");
  run(kPlacement + 0.05f);
  EXPECT_EQ(TimeController::Percentage, 100);
  EXPECT_EQ(shownCopies("Copies2"), 20);
  EXPECT_TRUE(kinematic("Lifter")) << "the second placement leaves the lifter still";
  run(1.1f);
  EXPECT_TRUE(obj("Dialogs/Success").activeSelf());
}

TEST_F(CraftMachine, ASecondBundleBeforePlacementOneEndsRunsPlacementOneAgain) {
  load(craftSite());
  feed("BundleA");
  run(2);
  feed("BundleB");
  run(kPlacement + 0.05f);
  EXPECT_EQ(TimeController::Percentage, 100);
  EXPECT_EQ(shownCopies("Copies1"), 20);
  EXPECT_EQ(shownCopies("Copies2"), 0);
}

TEST_F(CraftMachine, AShortCopyListIsReportedAndThePlacementStillEndsAtFifty) {
  load(craftSite(12));
  EXPECT_TRUE(rt->logContains("detectCraftMachine on 'BundleA': slapsBundle1 has 12 entries for 20 pieces"));
  feed("BundleA");
  run(kPlacement + 0.05f);
  EXPECT_EQ(TimeController::Percentage, 50);
  EXPECT_FALSE(lifter::isPicked);
}

TEST_F(CraftMachine, AFedBundleIsNotPickedUpOrFedAgain) {
  load(craftSite());
  feed("BundleA");
  run(kPlacement + 0.05f);
  ASSERT_FALSE(lifter::isPicked);
  obj("Lifter").transform().setPosition(obj("BundleA").transform().position() - vec3(0, 0, 4));
  rt->stepFrames(3);
  EXPECT_FALSE(lifter::isPicked);
  obj("BundleA").getComponent<detectCraftMachine>()->onTriggerEnter(the<Collider>("Machine"));
  run(kPlacement + 0.05f);
  EXPECT_EQ(TimeController::Percentage, 50);
}

TEST_F(CraftMachine, TheLoggerNotesOnlyTheMachine) {
  load(craftSite());
  auto& logger = the<dropSlaps>("Logger");
  logger.onTriggerEnter(the<Collider>("BundleA"));
  EXPECT_FALSE(rt->logged("craft"));
  logger.onTriggerEnter(the<Collider>("Machine"));
  EXPECT_EQ(rt->logCount("craft"), 1u);
  EXPECT_EQ(TimeController::Percentage, 0);
}

// Its own placement, for a scene that sends the lifter "placeSalps": the first start runs
// placement 1 on the bundle picked last, the second (with one carried) placement 2.
TEST_F(CraftMachine, TheLiftersOwnPlacementRunsOnceEachAndEndsTheLevel) {
  load(craftSite());
  auto& forks = the<lifter>("Lifter");
  forks.slap = &obj("BundleA");
  lifter::isPicked = true;
  forks.startRoutine("placeSalps");
  EXPECT_EQ(TimeController::Percentage, 10);
  EXPECT_FALSE(lifter::isPicked);
  run(20 * 0.35f + 0.05f);
  EXPECT_EQ(TimeController::Percentage, 50);
  EXPECT_FALSE(forks.isFirstTime);
  forks.startRoutine("placeSalps");
  EXPECT_EQ(TimeController::Percentage, 50) << "nothing carried: no placement";
  forks.slap = &obj("BundleB");
  lifter::isPicked = true;
  forks.startRoutine("placeSalps");
  forks.startRoutine("placeSalps");
  EXPECT_EQ(TimeController::Percentage, 60) << "placement 2 begins once";
  run(20 * 0.35f + 0.05f);
  EXPECT_EQ(TimeController::Percentage, 100);
  EXPECT_EQ(shownCopies("Copies2"), 20);
  run(1.1f);
  EXPECT_TRUE(obj("Dialogs/Success").activeSelf());
}

}  // namespace
}  // namespace mw::test
