// The dialogs: progress records, stacking panels, the control panel, the info panel, the
// scene buttons and the restart hand-over.
#include "engine/core/scene_manager.h"
#include "engine/core/settings_store.h"
#include "tests/support/level_flow_test.h"

namespace mw::test {
namespace {

using GameDialogsTest = LevelFlowTest;

// A win stores the higher of the old record and the level's number: 3 then level 5 gives 5, while
// 5 then level 4 keeps 5. The case -1 deletes the key, so the first win also works without a
// record.
TEST_F(GameDialogsTest, SuccessRecordsLevelOpenOnlyUpwards) {
  struct Case {
    int stored;  // -1: absent
    int level;
    int expected;
  };
  for (Case c : {Case{-1, 3, 3}, Case{3, 5, 5}, Case{5, 4, 5}, Case{5, 5, 5}, Case{17, 3, 17}}) {
    if (c.stored < 0) world().settings().deleteKey("LevelOpen");
    else world().settings().setInt("LevelOpen", c.stored);
    load(c.level);
    frames(1);
    level.dialogs->Dia_Success();
    EXPECT_EQ(world().settings().getInt("LevelOpen"), c.expected) << c.stored << " then level " << c.level;
    EXPECT_TRUE(TimeController::isGamePaused);
  }
}

// A result pauses only the game: isGamePaused stops the level clock, but timeScale stays 1 so the
// scene goes on moving behind the panel. The pads are checked by their images, the other controls
// by being inactive.
TEST_F(GameDialogsTest, ResultDialogShowsPanelHidesControlsAndKeepsTheWorldMoving) {
  load(5);
  frames(1);
  level.dialogs->Dia_Success();
  EXPECT_TRUE(level.success->activeSelf());
  EXPECT_TRUE(level.background->activeSelf());
  EXPECT_FALSE(level.pause->activeSelf());
  EXPECT_FALSE(level.views[0]->activeSelf());
  EXPECT_FALSE(level.taps[0]->activeSelf());
  EXPECT_FALSE(level.joysticks[0]->activeSelf() || level.joysticks[1]->activeSelf());
  for (GameObject* pad : level.pads) EXPECT_FALSE(imageOn(pad)) << pad->name;
  EXPECT_EQ(world().time().timeScale, 1);
  const float held = level.clock->timeToCompleteLevel;
  frames(10);
  EXPECT_EQ(level.clock->timeToCompleteLevel, held);
}

TEST_F(GameDialogsTest, SecondSuccessShowsThePanelAgainButAsksForTheAdOnce) {
  world().settings().setInt("LevelOpen", 2);
  load(6);
  frames(1);
  level.dialogs->Dia_Success();
  // Hidden by hand, so the check below proves that the second call shows the panel itself. The
  // ad's log line, counted once, shows that the rest of the work is not repeated.
  level.success->setActive(false);
  level.dialogs->Dia_Success();
  EXPECT_TRUE(level.success->activeSelf());
  EXPECT_EQ(world().settings().getInt("LevelOpen"), 6);
  EXPECT_EQ(Log::count("Interstitial is not ready yet"), 1u);
}

TEST_F(GameDialogsTest, TheFirstWinPaysTheRewardOnce) {
  world().settings().setInt("LevelOpen", 5);
  world().settings().setInt("myCash", 40);
  load(6);  // "1200$"
  frames(1);
  level.dialogs->Dia_Success();
  // 40 in stock plus the level's 1200 makes 1240.
  EXPECT_EQ(world().settings().getInt("myCash"), 1240);
  EXPECT_EQ(level.storedCashText->text, "1240") << "the HUD shows the new cash";
  frames(30);
  level.dialogs->Dia_Success();  // the task repeats its call while the dialog is up
  EXPECT_EQ(world().settings().getInt("myCash"), 1240);

  // Loading again gives a fresh level that remembers nothing of the first win, so only the stored
  // settings can stop a second payment.
  load(6);  // a second win of the same level
  frames(1);
  level.dialogs->Dia_Success();
  EXPECT_EQ(world().settings().getInt("myCash"), 1240);
  EXPECT_EQ(level.storedCashText->text, "1240");
}

// Level 5 is above the stored 4, so a clean win would count as a first one. Each of the three ways
// to lose has to block the reward by itself.
TEST_F(GameDialogsTest, NoRewardForAWinAfterALoss) {
  for (int loss = 0; loss < 3; ++loss) {
    world().settings().setInt("LevelOpen", 4);
    world().settings().setInt("myCash", 0);
    load(5);
    frames(1);
    if (loss == 0) level.dialogs->Dia_Failed();
    if (loss == 1) level.dialogs->Dia_GameOver();
    if (loss == 2) level.dialogs->Dia_TimesUp();
    level.dialogs->Dia_Success();
    EXPECT_EQ(world().settings().getInt("myCash"), 0);
  }
}

// Its first win pays, also after a higher level was won; "LevelOpen" stays where it is.
TEST_F(GameDialogsTest, ALevelWonAfterAHigherOnePaysOnce) {
  world().settings().setInt("LevelOpen", 5);
  world().settings().setInt("myCash", 800);
  // One bit for each level already paid. Only bit 5 is set here, so level 4 still earns its 500
  // and 800 becomes 1300; the second win finds its bit set and leaves 1300.
  world().settings().setInt("rewardsPaid", 1 << 5);
  for (int win = 0; win < 2; ++win) {
    load(4);
    frames(1);
    level.dialogs->Dia_Success();
    EXPECT_EQ(world().settings().getInt("myCash"), 1300) << "win " << win + 1;
    EXPECT_EQ(world().settings().getInt("LevelOpen"), 5);
  }
}

// The level selection lowers a stored 16 to 15, so "LevelOpen" alone would pay level 16 again.
TEST_F(GameDialogsTest, LevelSixteenPaysOnceThoughTheSelectionLowersItsRecord) {
  world().settings().setInt("LevelOpen", 15);
  load(16);
  frames(1);
  level.dialogs->Dia_Success();
  EXPECT_EQ(world().settings().getInt("myCash"), 3300);
  // Puts the record back by hand, as the selection would. The second win raises it to 16 again,
  // but the cash stays at 3300.
  world().settings().setInt("LevelOpen", 15);
  load(16);
  frames(1);
  level.dialogs->Dia_Success();
  EXPECT_EQ(world().settings().getInt("myCash"), 3300);
  EXPECT_EQ(world().settings().getInt("LevelOpen"), 16);
}

TEST_F(GameDialogsTest, SuccessAndFailedPanelsCanBothBeOpen) {
  load(7);
  frames(1);
  level.dialogs->Dia_Success();
  level.dialogs->Dia_Failed();
  EXPECT_TRUE(level.success->activeSelf());
  EXPECT_TRUE(level.failed->activeSelf());
}

TEST_F(GameDialogsTest, SuccessAfterALossShowsItsPanelButRecordsNothing) {
  using Loss = void (*)(GameDialogs&);
  // Lambdas without captures convert to plain function pointers, so one loop can run the three
  // losses.
  const Loss losses[] = {[](GameDialogs& d) { d.Dia_Failed(); }, [](GameDialogs& d) { d.Dia_GameOver(); },
                         [](GameDialogs& d) { d.Dia_TimesUp(); }};
  for (Loss loss : losses) {
    world().settings().setInt("LevelOpen", 4);
    load(8);
    frames(1);
    loss(*level.dialogs);
    level.dialogs->Dia_Success();
    EXPECT_TRUE(level.success->activeSelf());
    EXPECT_EQ(world().settings().getInt("LevelOpen"), 4);
  }
  // The next level starts clean.
  load(8);
  // The loss must not outlive its level: after a reload the same level 8 raises the record from 4
  // to 8.
  frames(1);
  level.dialogs->Dia_Success();
  EXPECT_EQ(world().settings().getInt("LevelOpen"), 8);
}

// The dialogs have to skip buttons, pads and panels that are gone. The first half calls nearly
// every dialog with all of them missing; the second checks that a win is still recorded.
TEST_F(GameDialogsTest, MissingCosmeticObjectsDoNotCostTheWin) {
  load(9);
  for (GameObject* o : {level.views[0], level.views[1], level.views[2], level.views[3], level.taps[0], level.taps[1],
                        level.joysticks[0], level.joysticks[1], level.pause, level.info})
    world().destroy(o);
  // Here the pad itself stays and only its image goes, a different gap from a missing object.
  world().destroy(level.pads[2]->getComponent<Image>());
  level.clock->gas = nullptr;  // the clock's own pads are not part of this
  level.clock->brake = nullptr;
  level.clock->handbrake = nullptr;
  level.clock->left = nullptr;
  level.clock->right = nullptr;
  // The objects are destroyed before the level's first frame, so the dialogs also start up without
  // them. The log is cleared afterwards and covers only the calls below.
  frames(2);
  Log::clear();
  GameDialogs& d = *level.dialogs;
  d.Dia_Paused(true);
  d.Dia_Paused(false);
  d.Info();
  d.Cross();
  d.Dia_Failed();
  d.Dia_GameOver();
  frames(1);
  d.Dia_Success();  // after a loss: shown, not recorded
  EXPECT_FALSE(loggedContaining("GameDialogs."));

  // A fresh level is needed, since the losses above keep any later win from being recorded.
  load(9);
  world().destroy(level.views[3]);
  world().destroy(level.joysticks[1]);
  world().destroy(level.pause);
  frames(1);
  level.dialogs->Dia_Success();
  EXPECT_TRUE(level.success->activeSelf());
  EXPECT_EQ(world().settings().getInt("LevelOpen"), 9);
  EXPECT_FALSE(loggedContaining("GameDialogs."));
}

// btnView and btnWater remember which button of each group to bring back once the controls return.
TEST_F(GameDialogsTest, FrameStepTracksTheActiveViewAndWaterButtons) {
  load(4);
  frames(1);
  level.views[0]->setActive(false);
  level.views[2]->setActive(true);
  level.taps[0]->setActive(false);
  level.taps[1]->setActive(true);
  frames(1);
  EXPECT_EQ(level.dialogs->btnView.get(), level.views[2]);
  EXPECT_EQ(level.dialogs->btnWater.get(), level.taps[1]);
  level.dialogs->DisableVehControls(false);
  EXPECT_FALSE(level.views[2]->activeSelf());
  EXPECT_FALSE(level.taps[1]->activeSelf());
  // With all of a group hidden the previous choice stays.
  frames(1);
  // With no button active the frame step must not fall back to the first one, or showing the
  // controls again would put views[0] in place of views[2].
  EXPECT_EQ(level.dialogs->btnView.get(), level.views[2]);
  level.dialogs->DisableVehControls(true);
  EXPECT_TRUE(level.views[2]->activeSelf());
  EXPECT_FALSE(level.views[0]->activeSelf());
}

// The help holds the clock and the world while it shows, like the pause; II over it hands
// the hold to the pause panel, and a second ? closes it.
TEST_F(GameDialogsTest, TheHelpHidesControlsAndHoldsTheClockUntilClosed) {
  load(4);
  frames(1);
  level.dialogs->Info();
  EXPECT_TRUE(level.info->activeSelf());
  EXPECT_FALSE(imageOn(level.pads[0]));
  EXPECT_TRUE(TimeController::isGamePaused);
  EXPECT_EQ(world().time().timeScale, 0);
  const float left = level.clock->timeToCompleteLevel;
  // A whole second or so of frames, so that a clock still running would show a clear difference.
  frames(60);
  EXPECT_EQ(level.clock->timeToCompleteLevel, left) << "the clock holds while the help is read";
  level.dialogs->Cross();
  EXPECT_FALSE(level.info->activeSelf());
  EXPECT_TRUE(imageOn(level.pads[0]));
  EXPECT_TRUE(level.joysticks[0]->activeSelf());
  EXPECT_FALSE(TimeController::isGamePaused);
  EXPECT_EQ(world().time().timeScale, 1);

  level.dialogs->Info();
  level.dialogs->Info();
  EXPECT_FALSE(level.info->activeSelf()) << "? again closes it";
  EXPECT_FALSE(TimeController::isGamePaused);

  level.dialogs->Info();
  EXPECT_TRUE(level.pause->getComponent<BoxCollider>()->enabled()) << "II stays usable";
  pressOnHud(level.pause);
  EXPECT_TRUE(level.paused->activeSelf());
  EXPECT_FALSE(level.info->activeSelf());
  // One resume is enough although both help and pause were opened, because the hold was passed on
  // and not counted twice.
  level.dialogs->Btn_Resume();
  EXPECT_FALSE(TimeController::isGamePaused);
  EXPECT_EQ(world().time().timeScale, 1);
}

// Opened under the pause panel, the help leaves the pause's hold alone when it closes.
TEST_F(GameDialogsTest, TheHelpClosedUnderThePauseKeepsThePause) {
  load(4);
  frames(1);
  pressOnHud(level.pause);
  ASSERT_TRUE(TimeController::isGamePaused);
  // The pause already holds the game at this point, so the help did not start the hold and its
  // closing must not end it.
  level.dialogs->Info();
  level.dialogs->Cross();
  EXPECT_TRUE(TimeController::isGamePaused);
  EXPECT_EQ(world().time().timeScale, 0);
}

TEST_F(GameDialogsTest, CreationFindsThePauseButtonAndShowsStoredCashOnce) {
  world().settings().setInt("myCash", 2500);
  load(11);
  frames(1);
  EXPECT_EQ(level.dialogs->btn_Paused.get(), level.pause);
  EXPECT_EQ(level.storedCashText->text, "2500");
  // The text is filled once at creation; a change in the settings alone does not reach it.
  world().settings().setInt("myCash", 2600);  // a cash pickup during the level
  frames(5);
  EXPECT_EQ(level.storedCashText->text, "2500");
}

TEST_F(GameDialogsTest, MainAndNextButtonsLoadTheirScenes) {
  load(12);
  frames(1);
  level.dialogs->Btn_Next();
  // The buttons only ask for a scene; the change shows after the next frame.
  frames(1);
  EXPECT_EQ(world().scenes().activeIndex(), 13);
  level.dialogs->Btn_Main();
  frames(1);
  EXPECT_EQ(world().scenes().activeIndex(), 0);
}

TEST_F(GameDialogsTest, NextOnTheLastLevelIsRefusedAndTheLevelStays) {
  load(17);
  frames(1);
  level.dialogs->Dia_Success();
  // Staying on index 17 could also mean the level was loaded again, so the number of loads is
  // compared too. The refused index, 17 + 1 = 18, has to appear in the log.
  const int before = loads;
  level.dialogs->Btn_Next();
  frames(2);
  EXPECT_EQ(world().scenes().activeIndex(), 17);
  EXPECT_EQ(loads, before);
  EXPECT_TRUE(level.success->activeSelf());
  EXPECT_TRUE(loggedContaining("18"));
}

// restartcar is static and so survives the reload, which is how the new level learns of the
// restart. The dialogs' frame step clears it, so the moment of the press within a frame decides
// whether the new level still sees it.
TEST_F(GameDialogsTest, RestartReloadsTheLevelAndTheFlagLivesUntilItsFirstFrame) {
  load(8);
  frames(1);
  // Called between frames, so the old level steps once more before the reload and uses up the flag
  // itself.
  level.dialogs->Btn_Restart();
  EXPECT_TRUE(level.loading->activeSelf());
  EXPECT_FALSE(level.controls->activeSelf());
  EXPECT_TRUE(GameDialogs::restartcar);
  frames(1);  // the reload; this frame's own step cleared the flag before the press could matter
  EXPECT_EQ(loads, 2);

  // The real press arrives after the frame step, as a button does.
  pressOnHud(level.pause);
  pressOnUi(rt().find("Main Camera/Dialogs/Paused/Restart"));  // the reload happens at the end of this frame
  EXPECT_EQ(loads, 3);
  EXPECT_EQ(world().scenes().activeIndex(), 8);
  // This time the press came after the old level's step, and the reload ended the same frame, so
  // nothing has cleared the flag yet.
  EXPECT_TRUE(GameDialogs::restartcar);
  frames(1);  // first frame of the reloaded level
  EXPECT_FALSE(GameDialogs::restartcar);
  // The pause was on when Restart was pressed, so the reloaded level must lift both the flag and
  // the zero time scale.
  EXPECT_FALSE(TimeController::isGamePaused);
  EXPECT_EQ(world().time().timeScale, 1);
}

}  // namespace
}  // namespace mw::test
