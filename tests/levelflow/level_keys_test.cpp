// The desktop keys of a level: Escape pauses and resumes on the desktop and stays the back
// key on Android; C presses the camera-view button on show.
#include "tests/support/level_flow_test.h"

namespace mw::test {
namespace {

class LevelKeysTest : public LevelFlowTest {
 protected:
  void start(int platform) {
    world().setPlatform(platform);
    load(6);  // the level prefab's main camera carries the keys
    frames(1);
  }
  void escape() {
    keyUp(Key::Escape);
    frames(1);
  }
};

TEST_F(LevelKeysTest, EscapePausesAndResumesOnTheDesktop) {
  start(kPlatformDesktop);
  escape();
  EXPECT_TRUE(level.paused->activeSelf());
  EXPECT_TRUE(TimeController::isGamePaused);
  EXPECT_EQ(world().time().timeScale, 0);
  EXPECT_FALSE(imageOn(level.pads[0])) << "the controls hide as with the pause button";

  escape();
  EXPECT_FALSE(level.paused->activeSelf());
  EXPECT_FALSE(TimeController::isGamePaused);
  EXPECT_EQ(world().time().timeScale, 1);
  EXPECT_EQ(world().scenes().activeIndex(), 6);
}

TEST_F(LevelKeysTest, EscapeIsTheBackKeyOnAndroidAndNeverPauses) {
  start(kPlatformAndroid);
  escape();  // the menu is loaded, so the level's objects are gone
  EXPECT_EQ(world().scenes().activeIndex(), 0);
  EXPECT_FALSE(TimeController::isGamePaused);
  EXPECT_EQ(world().time().timeScale, 1);
}

TEST_F(LevelKeysTest, EscapeClosesTheHelpAndLeavesResultDialogsAlone) {
  start(kPlatformDesktop);
  level.dialogs->Info();
  escape();
  EXPECT_FALSE(level.info->activeSelf()) << "the help's Close";
  EXPECT_FALSE(level.paused->activeSelf());
  EXPECT_FALSE(TimeController::isGamePaused);

  level.dialogs->Dia_Success();
  escape();
  EXPECT_FALSE(level.paused->activeSelf());
  EXPECT_TRUE(level.success->activeSelf());
}

// Stands for the view operation a scene binds to the button.
class ViewPressCounter : public Behaviour {
  MW_CLASS(ViewPressCounter)
 public:
  static void describe(ClassBuilder<ViewPressCounter>& c) { c.method("Counted", &ViewPressCounter::Counted); }
  int presses = 0;
  void Counted() { ++presses; }
};

TEST_F(LevelKeysTest, CPressesTheViewButtonOnShowButNotWhilePaused) {
  ClassRegistry::instance().add<ViewPressCounter>();
  start(kPlatformDesktop);
  auto* counter = level.views[0]->addComponent<ViewPressCounter>();
  auto* button = level.views[0]->getComponent<Button>();  // the prefab's, bound to the counter
  button->target = level.views[0];
  button->onClick = "Counted";
  auto pressC = [this] {
    InputEvent e{InputEvent::Kind::KeyDown};
    e.key = Key::C;
    input().push(e);
    frames(1);
    e.kind = InputEvent::Kind::KeyUp;
    input().push(e);
    frames(1);
  };
  pressC();
  EXPECT_EQ(counter->presses, 1);

  level.views[0]->setActive(false);  // another view's button is on show now
  pressC();
  EXPECT_EQ(counter->presses, 1);
  level.views[0]->setActive(true);

  TimeController::isGamePaused = true;
  pressC();
  EXPECT_EQ(counter->presses, 1);
}

// The panels that name the keys on a desktop say what to touch on a phone.
TEST_F(LevelKeysTest, ThePanelsNameTheKeysOnTheDesktopAndTheButtonsOnATouchScreen) {
  for (int platform : {kPlatformDesktop, kPlatformAndroid}) {
    SCOPED_TRACE(platform);
    start(platform);
    level.paused->setActive(true);  // a panel's texts are set when it first shows
    level.info->setActive(true);
    frames(1);
    const std::string resume = rt().find("Main Camera/Dialogs/Paused/Keys")->getComponent<Text>()->text;
    const std::string help = rt().find("Main Camera/Dialogs/Info/Controls")->getComponent<Text>()->text;
    const bool touch = platform == kPlatformAndroid;
    EXPECT_EQ(resume.find("Esc") != std::string::npos, !touch) << resume;
    EXPECT_EQ(help.find("W / Up gas") != std::string::npos, !touch) << help;
    EXPECT_EQ(help.find("green pedal") != std::string::npos, true) << help;
  }
}

}  // namespace
}  // namespace mw::test
