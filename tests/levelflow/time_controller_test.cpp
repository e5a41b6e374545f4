// The level clock: level start, the clock and its texts, pause and expiry, the stone goal,
// the back key and the control-mode buttons.
#include "engine/core/scene_manager.h"
#include "engine/core/settings_store.h"
#include "tests/support/level_flow_test.h"

namespace mw::test {
namespace {

using TimeControllerTest = LevelFlowTest;

// Leftovers are written before the load, and the first frame must clear them. The result is not
// quite that of resetLevelState: isCar ends up true here, while the plain reset leaves it false.
TEST_F(TimeControllerTest, LevelStartResetsWhateverThePreviousLevelLeft) {
  TimeController::isTimeOver = true;
  TimeController::isGamePaused = true;
  TimeController::controlltilt = TimeController::controllbutton = TimeController::controllsteer = true;
  TimeController::isfirsttime = false;
  TimeController::isDroping = true;
  TimeController::stoneCounter = 7;
  TimeController::Percentage = 100;
  GameDialogs::isCar = false;
  world().setTimeScale(0);
  load(4);
  // The pad images are switched off by hand, so finding them on after the first frame shows that
  // the level start did it.
  for (GameObject* pad : level.pads) pad->getComponent<Image>()->setEnabled(false);
  frames(1);

  EXPECT_FALSE(TimeController::isTimeOver);
  EXPECT_FALSE(TimeController::isGamePaused);
  EXPECT_FALSE(TimeController::controlltilt || TimeController::controllbutton || TimeController::controllsteer);
  EXPECT_TRUE(TimeController::isfirsttime);
  EXPECT_FALSE(TimeController::isDroping);
  EXPECT_EQ(TimeController::stoneCounter, 0);
  EXPECT_EQ(TimeController::Percentage, 0);
  EXPECT_TRUE(GameDialogs::isCar);
  EXPECT_EQ(world().time().timeScale, 1);
  for (GameObject* pad : level.pads) EXPECT_TRUE(imageOn(pad)) << pad->name;
  // The first frame began at the old time scale of 0, so it took no time off the clock.
  EXPECT_EQ(level.clockText->text, "350 / 350");
  // This frame runs at time scale 1 and takes 1/60 s off: 350 - 0.017 = 349.98, which is written
  // as 349.
  frames(1);
  EXPECT_EQ(level.clockText->text, "349 / 350");
}

TEST_F(TimeControllerTest, FrameShowsProgressCashAndLogsEveryFrame) {
  load(7);
  frames(1);
  // Percentage is set from outside between frames, and the text follows it as it stands, past 100
  // too.
  TimeController::Percentage = 145;  // no clamping
  frames(2);
  EXPECT_EQ(level.progressText->text, "145%");
  EXPECT_EQ(level.cashText->text, "1600$");
  // One line per frame: one frame before the percentage was changed and two after it make three.
  EXPECT_EQ(Log::count("StoneCounter = 0"), 3u);
  EXPECT_EQ(Log::count("................"), 3u);
}

TEST_F(TimeControllerTest, CashTextByLevelNumber) {
  const std::pair<int, const char*> table[] = {{3, "100$"},   {4, "500$"},   {5, "800$"},   {6, "1200$"},
                                               {7, "1600$"},  {8, "1800$"},  {9, "2000$"},  {10, "2200$"},
                                               {11, "2600$"}, {12, "2800$"}, {13, "3000$"}, {14, "3100$"},
                                               {15, "3200$"}, {16, "3300$"}, {17, "3400$"}};
  for (auto [lvl, cash] : table) EXPECT_STREQ(TimeController::cashText(lvl), cash) << lvl;
  // Levels just outside the table, 2 below and 18 above, give a null pointer and not an empty
  // string, so a caller has to check before using the text.
  EXPECT_EQ(TimeController::cashText(2), nullptr);
  EXPECT_EQ(TimeController::cashText(18), nullptr);
}

TEST_F(TimeControllerTest, ClockTruncatesTowardZeroInTheLastSecondAndAfterExpiry) {
  load(3);
  frames(1);
  EXPECT_EQ(level.clockText->text, "299 / 300");
  // One frame later about 0.883 s is left. That is written as 0 although the time is not yet over,
  // so a 0 on the display does not mean expiry.
  level.clock->timeToCompleteLevel = 0.9f;
  frames(1);
  EXPECT_EQ(level.clockText->text, "0 / 300");
  EXPECT_FALSE(TimeController::isTimeOver);
  seconds(1.0f);
  // The clock stops slightly below zero. Truncation still writes 0, where rounding down would
  // write -1.
  EXPECT_LT(level.clock->timeToCompleteLevel, 0);
  EXPECT_EQ(level.clockText->text, "0 / 300");
}

TEST_F(TimeControllerTest, ExpiryShowsTimesUpOnceAndStopsTheGame) {
  load(3);
  frames(1);
  // This is about three frames' worth of time at 1/60 s each, so the clock runs out within the
  // five frames that follow.
  level.clock->timeToCompleteLevel = 0.05f;
  frames(5);
  EXPECT_TRUE(TimeController::isTimeOver);
  EXPECT_TRUE(TimeController::isGamePaused);
  EXPECT_EQ(world().time().timeScale, 0);
  EXPECT_TRUE(level.timesup->activeSelf());
  EXPECT_TRUE(level.background->activeSelf());
  EXPECT_FALSE(level.pause->activeSelf());
  const float held = level.clock->timeToCompleteLevel;
  // Resumed by hand: an expired clock does not count on, and times-up is not shown again.
  level.dialogs->Btn_Resume();
  frames(30);
  EXPECT_EQ(level.clock->timeToCompleteLevel, held);
  // Showing times-up asks for an interstitial, which logs this line when none is ready. A second
  // showing during the 30 frames after the resume would raise the count to two.
  EXPECT_EQ(Log::count("Interstitial is not ready yet"), 1u);
}

TEST_F(TimeControllerTest, PauseButtonHoldsTheClockAndResumeContinues) {
  load(5);
  frames(30);
  pressOnHud(level.pause);
  EXPECT_TRUE(TimeController::isGamePaused);
  EXPECT_EQ(world().time().timeScale, 0);
  EXPECT_TRUE(level.paused->activeSelf());
  EXPECT_TRUE(level.background->activeSelf());
  // The pause hides the controls in two ways: a pad loses only its image, while a joystick's whole
  // object goes inactive. The resume has to undo both.
  EXPECT_FALSE(imageOn(level.pads[0]));
  EXPECT_FALSE(level.joysticks[0]->activeSelf());
  const float held = level.clock->timeToCompleteLevel;
  frames(120);
  EXPECT_EQ(level.clock->timeToCompleteLevel, held);

  pressOnUi(rt().find("Main Camera/Dialogs/Paused/Resume"));
  EXPECT_FALSE(TimeController::isGamePaused);
  EXPECT_EQ(world().time().timeScale, 1);
  EXPECT_FALSE(level.paused->activeSelf());
  EXPECT_FALSE(level.background->activeSelf());
  EXPECT_TRUE(imageOn(level.pads[0]));
  EXPECT_TRUE(level.joysticks[0]->activeSelf());
  seconds(1.0f);
  // Only the second after the resume is taken off; the 120 held frames, two seconds' worth, would
  // miss by far. The tolerance covers the rounding of sixty small float steps.
  EXPECT_NEAR(level.clock->timeToCompleteLevel, held - 1.0f, 1e-3f);
}

TEST_F(TimeControllerTest, PressThatHitsNothingDoesNothing) {
  load(5);
  frames(1);
  click({400, 240});
  EXPECT_FALSE(TimeController::isGamePaused);
  EXPECT_EQ(world().time().timeScale, 1);
}

TEST_F(TimeControllerTest, TenStonesEndTheLevelOnceAfterAThirdOfASecond) {
  // The stored value starts below the level being played, so the 15 read at the end must come from
  // this win.
  world().settings().setInt("LevelOpen", 3);
  load(15);
  frames(1);
  TimeController::stoneCounter = 10;
  frames(1);
  EXPECT_TRUE(level.car->getComponent<Rigidbody>()->isKinematic());
  // The counter goes back to zero in the frame that meets the goal, so the next frame does not
  // find ten stones again and start a second ending.
  EXPECT_EQ(TimeController::stoneCounter, 0);
  EXPECT_FALSE(level.success->activeSelf());
  frames(16);  // 0.283 s
  EXPECT_FALSE(level.success->activeSelf());
  // Counting the goal frame, 1 + 16 + 3 = 20 frames have run, and 20 / 60 is the third of a second
  // after which the dialog is due.
  frames(3);
  EXPECT_TRUE(level.success->activeSelf());
  EXPECT_EQ(world().settings().getInt("LevelOpen"), 15);
  frames(60);
  // A second later there is still one request for an interstitial, so the success dialog was asked
  // for once.
  EXPECT_EQ(Log::count("Interstitial is not ready yet"), 1u);
}

TEST_F(TimeControllerTest, BackKeyLoadsTheMenuOnAndroidOnlyAlsoWhilePaused) {
  load(6);
  frames(1);
  keyUp(Key::Escape);
  frames(2);
  EXPECT_EQ(world().scenes().activeIndex(), 6);  // desktop: no back key

  // The platform is switched in the same running world, so nothing but the platform explains why
  // the same key now changes the scene.
  world().setPlatform(kPlatformAndroid);
  level.dialogs->Dia_Paused(true);
  TimeController::isGamePaused = true;
  world().setTimeScale(0);
  keyUp(Key::Escape);
  // One frame is enough even at time scale 0: neither the key nor the scene change waits for
  // scaled time.
  frames(1);
  EXPECT_EQ(world().scenes().activeIndex(), 0);
  EXPECT_EQ(world().time().timeScale, 0);  // the back key leaves the time scale alone
}

TEST_F(TimeControllerTest, ShortTimeLimitArrayFallsBackToTheDefaultWithOneLine) {
  load(9);
  // The array is replaced after the load but before the first frame, which is when it takes
  // effect. Three entries do not reach as far as level 9.
  level.clock->timeToCompleteLevels = {100, 100, 100};
  frames(3);
  EXPECT_EQ(level.clockText->text, "349 / 350");
  std::size_t lines = 0;
  for (const auto& l : Log::recent()) lines += l.find("timeToCompleteLevels") != std::string::npos;
  // Three frames have run, so a message written on each frame would count three.
  EXPECT_EQ(lines, 1u);
  EXPECT_FALSE(TimeController::isTimeOver);
}

TEST_F(TimeControllerTest, SettingsShowsModeButtonsAndAPressSetsOneRequest) {
  load(10);
  frames(1);
  // The buttons appear one by one, 0.1 s or six frames apart: tilt at frame 6 after the press,
  // steer at 12 and buttons at 18. The second frame of the press already counts towards the first
  // six.
  pressOnHud(level.settingsButton);  // the press lands in the first of the two frames
  EXPECT_FALSE(level.tilt->activeSelf());
  frames(5);  // 0.1 s after the press
  EXPECT_TRUE(level.tilt->activeSelf());
  EXPECT_FALSE(level.steer->activeSelf());
  frames(6);
  EXPECT_TRUE(level.steer->activeSelf());
  EXPECT_FALSE(level.buttons->activeSelf());
  frames(6);
  EXPECT_TRUE(level.buttons->activeSelf());

  struct Case {
    GameObject* LevelObjects::*button;
    bool* request;
    const char* line;
  };
  // These are the lines a press writes. The consumer of the requests writes its own, "button" and
  // "steer" where the press writes "carbutton" and "steering".
  const Case cases[] = {{&LevelObjects::tilt, &TimeController::controlltilt, "tilt"},
                        {&LevelObjects::steer, &TimeController::controllsteer, "steering"},
                        {&LevelObjects::buttons, &TimeController::controllbutton, "carbutton"}};
  for (const Case& c : cases) {
    // The buttons are shown directly, since each press hides all three and going through the
    // settings button would cost its delays again.
    for (GameObject* b : {level.tilt, level.steer, level.buttons}) b->setActive(true);
    TimeController::controlltilt = TimeController::controllsteer = TimeController::controllbutton = false;
    Log::clear();
    pressOnHud(level.*c.button);
    EXPECT_TRUE(*c.request) << c.line;
    // The flags add up as 0 or 1 each, so a sum of 1 together with the check above means that no
    // other request was set.
    EXPECT_EQ(TimeController::controlltilt + TimeController::controllsteer + TimeController::controllbutton, 1);
    EXPECT_EQ(Log::count(c.line), 1u);
    for (GameObject* b : {level.tilt, level.steer, level.buttons}) EXPECT_FALSE(b->activeSelf()) << c.line;
  }
}

// Requests are taken in the order tilt, button, steer, and each one overwrites both modes: tilt
// leaves accel on, button leaves both off and steer leaves wheel on. With several pending, the
// last one taken decides.
TEST(ControlRequests, ConsumerAppliesAndClearsEachRequestInOrder) {
  struct Case {
    bool tilt, button, steer;
    bool accel, wheel;  // before
    bool accelAfter, wheelAfter;
    std::vector<std::string> lines;
  };
  // The extra "sdsd" line appears when tilt finds wheel on, or when button finds accel on. In the
  // last case tilt first turns accel on, button then finds it on, logs "sdsd" and clears it, and
  // steer ends with wheel alone.
  const Case cases[] = {
      {true, false, false, false, true, true, false, {"tilt"}},
      {true, false, false, true, false, true, false, {"tilt", "sdsd"}},
      {false, true, false, true, true, false, false, {"button", "sdsd"}},
      {false, false, true, true, false, false, true, {"steer"}},
      {false, false, true, false, true, false, true, {"steer"}},
      {true, true, true, false, false, false, true, {"tilt", "button", "sdsd", "steer"}},
  };
  for (const Case& c : cases) {
    resetLevelState();
    // Clearing after the reset leaves only the consumer's lines in the log, because the comparison
    // below is with the whole log, order included.
    Log::clear();
    TimeController::controlltilt = c.tilt;
    TimeController::controllbutton = c.button;
    TimeController::controllsteer = c.steer;
    bool accel = c.accel, wheel = c.wheel;
    TimeController::consumeControlRequests(accel, wheel);
    EXPECT_EQ(accel, c.accelAfter);
    EXPECT_EQ(wheel, c.wheelAfter);
    EXPECT_FALSE(TimeController::controlltilt || TimeController::controllbutton || TimeController::controllsteer);
    EXPECT_EQ(Log::recent(), c.lines);
  }
  // This test has no level fixture, so it puts the class-wide state back itself for whatever test
  // runs next in the process.
  resetLevelState();
}

}  // namespace
}  // namespace mw::test
