/*
 * Follows the hook through its whole job: taking the pillar, dropping it at the cube, setting the
 * row of dummies into their final poses and opening the success dialog. Contacts are fed straight
 * to the handler and time is stepped in whole frames, 60 to the second, so progress and delays can
 * be pinned to a frame or two. Several tests vary the site, with no poses, no arrow, no pause
 * button or lists of unequal length.
 */
#include <gtest/gtest.h>

#include "tests/building/crane_scene.h"

namespace mw::test {
namespace {

using FixBlocks = CraneSiteTest;

TEST_F(FixBlocks, HookSetsFiftyAndTheDropSetsSeventyFive) {
  load();
  // A start of 30 shows that hooking sets 50 rather than adding to what is there; the 90 below
  // does the same for the drop, which brings the value down to 75.
  TimeController::Percentage = 30;
  hookThePillar();
  EXPECT_EQ(TimeController::Percentage, 50);
  EXPECT_TRUE(obj("Crane/Lamp").activeSelf());
  EXPECT_EQ(pillar->parent(), &obj("Crane/Arm/Hook"));
  EXPECT_FALSE(colliderOf(*pillar).enabled());
  rt->step();
  EXPECT_EQ(rt->find("Arrow"), nullptr) << "the arrow goes once a pillar is hooked";

  TimeController::Percentage = 90;
  dropAtTheCube();
  EXPECT_EQ(TimeController::Percentage, 75);
  EXPECT_FALSE(obj("Crane/Lamp").activeSelf());
  EXPECT_FALSE(obj("Cube").activeSelf());
  EXPECT_TRUE(kinematic());
  EXPECT_TRUE(obj("Main Camera").getComponent<Camera>()->enabled());
  EXPECT_FALSE(obj("CraneCam").activeSelf());
  EXPECT_FALSE(pillar->activeSelf());
  EXPECT_TRUE(obj("Row/Dummies").activeSelf());
  for (const char* hidden : {"controllers/pause", "ViewButton", "Joystick1", "Joystick2"})
    EXPECT_FALSE(obj(hidden).activeSelf()) << hidden;
  for (const char* pad : {"UI/Pedals/gas", "UI/Pedals/brake", "UI/Pedals/handbrake", "UI/Pedals/left", "UI/Pedals/right"})
    EXPECT_FALSE(imageOn(pad)) << pad;
}

TEST_F(FixBlocks, TheCubeWithNothingOnTheHookAndOtherTagsDoNothing) {
  load();
  TimeController::Percentage = 10;
  // Nothing hangs on the hook yet, so the cube must stay active and the progress must keep its 10.
  dropAtTheCube();
  hook->onTriggerEnter(colliderOf("Water"));
  EXPECT_EQ(TimeController::Percentage, 10);
  EXPECT_TRUE(obj("Cube").activeSelf());
  EXPECT_FALSE(hook->dropped());
}

TEST_F(FixBlocks, FixingTwiceRestoresTheFreeCrane) {
  load();
  GameDialogs& dialogs = *obj("Main Camera").getComponent<GameDialogs>();
  const char* pads[] = {"UI/Pedals/gas", "UI/Pedals/brake", "UI/Pedals/handbrake", "UI/Pedals/left", "UI/Pedals/right"};

  rt->press("UI/Fix");
  rt->stepFrames(2);
  EXPECT_FALSE(hook->waitHandler);
  EXPECT_EQ(obj("UI/Fix").getComponent<Image>()->sprite, "unfix");
  EXPECT_EQ(obj("Crane/Wait").transform().localPosition(), vec3(0, 1.4f, 6.6f));
  EXPECT_TRUE(kinematic());
  for (const char* pad : pads) EXPECT_FALSE(imageOn(pad)) << pad;
  EXPECT_TRUE(obj("UI/Rope").activeSelf());
  EXPECT_TRUE(obj("UI/ArmSlider").activeSelf());
  // While the crane is fixed, the dialogs' five pedal slots hold the Empty placeholder in place of
  // the pads.
  for (GameObject* slot : {dialogs.gas.get(), dialogs.brake.get(), dialogs.handbrake.get(), dialogs.left.get(), dialogs.right.get()})
    EXPECT_EQ(slot, &obj("UI/Empty"));

  // The second press must undo the changes of the first, the dialogs' slots included.
  rt->press("UI/Fix");
  rt->stepFrames(2);
  EXPECT_TRUE(hook->waitHandler);
  EXPECT_EQ(obj("UI/Fix").getComponent<Image>()->sprite, "fix");
  EXPECT_EQ(obj("Crane/Wait").transform().localPosition(), vec3(0, 1.62f, 6.6f));
  EXPECT_FALSE(kinematic());
  for (const char* pad : pads) EXPECT_TRUE(imageOn(pad)) << pad;
  EXPECT_FALSE(obj("UI/Rope").activeSelf());
  EXPECT_FALSE(obj("UI/ArmSlider").activeSelf());
  EXPECT_EQ(dialogs.gas.get(), &obj("UI/Pedals/gas"));
  EXPECT_EQ(dialogs.brake.get(), &obj("UI/Pedals/brake"));
  EXPECT_EQ(dialogs.handbrake.get(), &obj("UI/Pedals/handbrake"));
  EXPECT_EQ(dialogs.left.get(), &obj("UI/Pedals/left"));
  EXPECT_EQ(dialogs.right.get(), &obj("UI/Pedals/right"));
}

TEST_F(FixBlocks, ThreePillarsReachOneHundredAtTwoAndAHalfSecondsAndTheDialogAtFourAndAHalf) {
  load();
  hookThePillar();
  dropAtTheCube();
  // 1 s and then 0.5 s for each of three pillars make 2.5 s, or 150 frames; this stops at 148, and
  // the next run adds the last two.
  run(2.5f - 2.0f / 60);
  EXPECT_EQ(TimeController::Percentage, 75);
  run(2.0f / 60);
  EXPECT_EQ(TimeController::Percentage, 100);
  // The dialog follows 2 s after the 100, checked two frames short in the same way.
  run(2 - 2.0f / 60);
  EXPECT_FALSE(obj("Dialogs/Success").activeSelf());
  run(2.0f / 60);
  EXPECT_TRUE(obj("Dialogs/Success").activeSelf());
  for (int i = 1; i <= 3; ++i) {
    std::string n = std::to_string(i);
    const Transform& dummy = obj("Row/Dummies/dummy" + n).transform();
    const Transform& pose = obj("Row/Finals/final" + n).transform();
    EXPECT_EQ(dummy.localPosition(), pose.localPosition()) << i;
    EXPECT_EQ(dummy.localScale(), pose.localScale()) << i;
  }
}

TEST_F(FixBlocks, ThePoseWorldAnglesTurnThePillarInItsOwnFrame) {
  // The group's yaw of 30 over a local roll of 90 gives the pose world angles of (0, 30, 90), and
  // those numbers become the dummy's local angles.
  load({.finalsYaw = 30});
  hookThePillar();
  dropAtTheCube();
  run(5);
  vec3 angles = obj("Row/Dummies/dummy1").transform().localEulerAngles();
  vec3 world = obj("Row/Finals/final1").transform().eulerAngles();
  EXPECT_NEAR(angles.y, 30, 0.01f) << "the pose's own local angles are (0, 0, 90)";
  EXPECT_NEAR(angles.x, world.x, 0.01f);
  EXPECT_NEAR(angles.y, world.y, 0.01f);
  EXPECT_NEAR(angles.z, world.z, 0.01f);
}

TEST_F(FixBlocks, NoFinalPosesLeavesTheLevelAtSeventyFive) {
  load({.finalPillars = 0, .dummyPillars = 0});
  hookThePillar();
  dropAtTheCube();
  // Far beyond the 4.5 s of a row of three, so a late completion would show.
  run(10);
  EXPECT_EQ(TimeController::Percentage, 75);
  EXPECT_FALSE(obj("Dialogs/Success").activeSelf());
}

TEST_F(FixBlocks, TheArrowBobsUntilAPillarIsHooked) {
  load();
  const float start = 1;
  run(0.3f);
  // The arrow climbs from 1 to 3 in 0.3 s and is back 0.3 s later. An even climb covers 2 / 18,
  // about 0.11, in a frame, so 0.12 allows for being one frame off.
  EXPECT_NEAR(obj("Arrow").transform().localPosition().y, 3, 0.12f);
  run(0.3f);
  EXPECT_NEAR(obj("Arrow").transform().localPosition().y, start, 0.12f);
}

TEST_F(FixBlocks, ALevelWithoutAnArrowHooksAndPlacesAllTheSame) {
  load({.arrow = false});
  hookThePillar();
  dropAtTheCube();
  run(5);
  EXPECT_TRUE(obj("Dialogs/Success").activeSelf());
  EXPECT_FALSE(rt->logContains("missing reference")) << "nothing bobbed, nothing missing";
}

// ---- faults mended: each would otherwise leave the level unwinnable or undo it ----

TEST_F(FixBlocks, AfterTheDropTheFixButtonAndLatePillarsChangeNothing) {
  load();
  hookThePillar();
  dropAtTheCube();
  rt->step();
  hook->dropWait();
  EXPECT_TRUE(kinematic()) << "the fix button would free the crane";
  // Woken again so that its contact could count if the hook still listened.
  pillar->setActive(true);
  hook->onTriggerEnter(colliderOf("Cube"));
  hook->onTriggerEnter(colliderOf(*pillar));
  EXPECT_EQ(TimeController::Percentage, 75) << "a late contact would set 50";
  EXPECT_FALSE(obj("Crane/Lamp").activeSelf());
  run(5);
  EXPECT_EQ(TimeController::Percentage, 100);
  EXPECT_TRUE(obj("Dialogs/Success").activeSelf());
}

TEST_F(FixBlocks, FewerRowPillarsThanPosesIsReportedAtLoadAndTheLevelStillCompletes) {
  load({.finalPillars = 3, .dummyPillars = 2});
  EXPECT_TRUE(rt->logContains("dummyPillars has 2 entries for 3 finalPillars")) << "reported at load";
  hookThePillar();
  dropAtTheCube();
  // The two dummies bound the work: 1 s, two placings of 0.5 s, 2 s until the dialog and three
  // frames to spare.
  run(1 + 2 * 0.5f + 2 + 0.05f);
  EXPECT_EQ(TimeController::Percentage, 100);
  EXPECT_TRUE(obj("Dialogs/Success").activeSelf());
  EXPECT_EQ(obj("Row/Dummies/dummy2").transform().localPosition(), obj("Row/Finals/final2").transform().localPosition());
}

TEST_F(FixBlocks, ALevelWithoutThePauseButtonStillHidesTheRestOfThePanel) {
  load({.pauseButton = false});
  hookThePillar();
  dropAtTheCube();
  for (const char* hidden : {"ViewButton", "Joystick1", "Joystick2"}) EXPECT_FALSE(obj(hidden).activeSelf()) << hidden;
  EXPECT_FALSE(imageOn("UI/Pedals/right"));
  run(5);
  EXPECT_TRUE(obj("Dialogs/Success").activeSelf());
}

}  // namespace
}  // namespace mw::test
