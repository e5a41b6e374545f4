// The menus with a game controller alone: SDL's virtual pad, polled as the window polls a
// plugged-in one, moves the framed selection with its stick and d-pad, A presses it, B goes
// back. The menu scenes as the game ships them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/scene_manager.h"
#include "engine/core/settings_store.h"
#include "engine/packages/ads/local_ads.h"
#include "engine/platform/gamepads.h"
#include "engine/ui/ui.h"
#include "frontend/MenuFocus.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/SettingsKeys.h"
#include "levelflow/TimeController.h"
#include "tests/support/level_test.h"

namespace mw {
namespace {

// Fixture with one virtual pad whose state reaches the game through SDL's event queue. A test
// loads a scene, changes the pad with tap() or flick(), which run the frames that carry the
// change, and reads the outcome from MenuFocus or the active scene.
class MenuPad : public test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    // The levels' own advertisements load in real time: on a slow machine one would cover a
    // panel at a moment of its own. Here none comes unless a test shows one.
    ads::installLocalAds(world()).config().loadDelay = 1e9f;
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    devices_ = std::make_unique<GamepadDevices>();
    pad_ = std::make_unique<VirtualGamepad>();
    ASSERT_TRUE(pad_->ok());
  }
  void TearDown() override {
    // Both go before SDL_Quit, while SDL is still up. Left to the fixture's own destruction they
    // would outlive it.
    pad_.reset();
    devices_.reset();
    SDL_Quit();
    LevelTest::TearDown();
  }

  /// A frame as the window runs it: the pad's events first.
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // SDL reads the virtual pad's state at this update and queues the changes, so the poll below
      // finds them and the step that follows already sees the press.
      SDL_JoystickUpdate();
      SDL_Event ev;
      while (SDL_PollEvent(&ev)) devices_->handle(ev);
      devices_->flushTo(world().system<Input>() ? *world().system<Input>() : Input::get());
      rt().step();
    }
  }
  void tap(PadButton b) {
    // Press and release get a frame each. SDL compares the pad's state at the update, so a press
    // undone before a frame ran would pass unseen. A tap therefore advances the game by two steps.
    pad_->setButton(b, true);
    frame();
    pad_->setButton(b, false);
    frame();
  }
  /// The stick pushed over and let back to the middle.
  void flick(PadAxis a, float value) {
    // On LeftY 1 is fully down, on LeftX -1 is fully left. The return to 0 lets the next flick
    // count as a new push.
    pad_->setAxis(a, value);
    frame();
    pad_->setAxis(a, 0);
    frame();
  }

  MenuFocus& focusOn(const char* path) {
    // The component belongs to the loaded scene, so the reference is good until another scene
    // replaces it; after that the tests ask for the scene's name instead.
    GameObject* o = rt().find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->getComponent<MenuFocus>();
  }
  static std::string nameOf(GameObject* o) { return o ? o->name : "nothing"; }

  /// The frame of this frame's GUI pass encloses the item's rectangle.
  static bool framed(MenuFocus& focus, GameObject& item) {
    // r holds x, y, width and height. An item at x 100 that is 50 wide needs the ring to start
    // left of 100 and end right of 150.
    const vec4 r = focus.screenRect(item);
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    int bars = 0;
    for (const Gui::DrawCall& c : Gui::drawnThisFrame()) {
      // The colour picks the ring out of the whole GUI pass by exact match, so it has to stay
      // equal to the one the frame is drawn with.
      if (c.color != vec4(0.08f, 0.08f, 0.1f, 1.0f)) continue;  // the frame's outer ring
      ++bars;
      left = std::min(left, c.rect.x);
      top = std::min(top, c.rect.y);
      right = std::max(right, c.rect.x + c.rect.width);
      bottom = std::max(bottom, c.rect.y + c.rect.height);
    }
    // Four bars make one ring: none drawn gives 0, two rings would give 8, and both fail.
    return bars == 4 && left < r.x && top < r.y && right > r.x + r.z && bottom > r.y + r.w;
  }

  std::unique_ptr<GamepadDevices> devices_;
  std::unique_ptr<VirtualGamepad> pad_;
};

TEST_F(MenuPad, TheMainMenuIsWalkedWithTheStickAndTheDpadAndPressedWithA) {
  load("menu");
  frame(2);
  MenuFocus& focus = focusOn("Main Camera");
  EXPECT_EQ(focus.selected(), nullptr) << "nothing framed before the pad is used";

  flick(PadAxis::LeftY, 1);
  EXPECT_EQ(nameOf(focus.selected()), "play") << "the first push shows the selection";
  EXPECT_TRUE(framed(focus, *focus.selected()));
  flick(PadAxis::LeftY, 1);
  EXPECT_EQ(nameOf(focus.selected()), "moreapps");
  tap(PadButton::DpadDown);
  EXPECT_EQ(nameOf(focus.selected()), "feedback");
  tap(PadButton::DpadUp);
  tap(PadButton::DpadUp);
  ASSERT_EQ(nameOf(focus.selected()), "play");
  tap(PadButton::DpadLeft);
  EXPECT_EQ(nameOf(focus.selected()), "exit") << "not the button under it, which is a pixel to the left";
  EXPECT_TRUE(framed(focus, *focus.selected()));

  tap(PadButton::A);
  ASSERT_TRUE(rt().find("ExitDialog")->activeSelf()) << "A pressed exit: the question";
  EXPECT_EQ(nameOf(focus.selected()), "no") << "the safe answer first";
  tap(PadButton::DpadLeft);
  EXPECT_EQ(nameOf(focus.selected()), "yes");
  tap(PadButton::B);
  EXPECT_FALSE(rt().find("ExitDialog")->activeSelf()) << "B: back to the menu";
  // Neither opening the question nor backing out of it may ask the game to quit.
  EXPECT_FALSE(world().system<Input>()->quitRequested());

  tap(PadButton::DpadUp);
  tap(PadButton::DpadUp);
  ASSERT_EQ(nameOf(focus.selected()), "play");
  tap(PadButton::A);
  frame();
  EXPECT_EQ(world().scenes().activeName(), "shop");
}

TEST_F(MenuPad, APointerPressPutsTheFrameAway) {
  load("menu");
  frame();
  MenuFocus& focus = focusOn("Main Camera");
  flick(PadAxis::LeftY, 1);
  ASSERT_NE(focus.selected(), nullptr);
  world().system<Input>()->push({InputEvent::Kind::MouseDown, {5, 5}});
  frame();
  world().system<Input>()->push({InputEvent::Kind::MouseUp, {5, 5}});
  frame();
  EXPECT_EQ(focus.selected(), nullptr);
}

TEST_F(MenuPad, TheShopsSelectButtonAndBackAreReached) {
  load("shop");
  frame();
  MenuFocus& focus = focusOn("Main Camera");
  tap(PadButton::A);
  EXPECT_EQ(nameOf(focus.selected()), "select") << "the first A shows the selection";
  EXPECT_EQ(world().scenes().activeName(), "shop");
  tap(PadButton::B);
  EXPECT_EQ(world().scenes().activeName(), "menu") << "B: the back button";
}

TEST_F(MenuPad, TheLevelSelectionSkipsLockedLevelsAndOpensTheChosenOne) {
  world().settings().setInt(SettingsKeys::LevelOpen, 3);  // levels 3, 4 and 5 open
  load("levelselection");
  frame();
  MenuFocus& focus = focusOn("LevelSelection");
  tap(PadButton::DpadRight);
  EXPECT_EQ(nameOf(focus.selected()), "level3");
  EXPECT_TRUE(framed(focus, *focus.selected()));
  // The first Right only showed level3; these two go over level4 to level5.
  tap(PadButton::DpadRight);
  tap(PadButton::DpadRight);
  EXPECT_EQ(nameOf(focus.selected()), "level5");
  tap(PadButton::DpadRight);
  EXPECT_EQ(nameOf(focus.selected()), "level5") << "level 6 is locked";
  flick(PadAxis::LeftX, -1);
  EXPECT_EQ(nameOf(focus.selected()), "level4");
  tap(PadButton::A);
  // The level need not open at once: up to 600 frames are allowed, and the check below fails if
  // the limit runs out first.
  for (int i = 0; i < 600 && world().scenes().activeName() != "level4"; ++i) frame();
  EXPECT_EQ(world().scenes().activeName(), "level4");
}

TEST_F(MenuPad, BLeavesTheLevelSelection) {
  load("levelselection");
  frame();
  tap(PadButton::B);
  EXPECT_EQ(world().scenes().activeName(), "shop");
}

TEST_F(MenuPad, ThePausePanelResumesWithA) {
  load("level4");
  frame();
  rt().press("Mission/MD/LSB");  // START
  frame(120);  // the panel goes and the clock starts
  tap(PadButton::Start);
  ASSERT_TRUE(TimeController::isGamePaused) << "Start pauses";
  MenuFocus& focus = focusOn("Main Camera");
  // The first push shows the selection without moving it, so it rests on Resume, ready for A.
  flick(PadAxis::LeftY, 1);
  ASSERT_EQ(nameOf(focus.selected()), "Resume");
  EXPECT_TRUE(framed(focus, *focus.selected()));
  tap(PadButton::A);
  EXPECT_FALSE(TimeController::isGamePaused);
  EXPECT_FALSE(rt().find("Main Camera/Dialogs/Paused")->activeSelf());
  EXPECT_EQ(focus.selected(), nullptr) << "no panel, nothing to select";
}

TEST_F(MenuPad, TheResultPanelGoesOnToTheNextLevel) {
  load("level4");
  frame();
  GameDialogs::ofMainCamera(world()).Dia_Success();
  frame();
  MenuFocus& focus = focusOn("Main Camera");
  tap(PadButton::DpadDown);
  ASSERT_EQ(nameOf(focus.selected()), "Next");
  tap(PadButton::DpadLeft);
  EXPECT_EQ(nameOf(focus.selected()), "Restart");
  // Back from Restart to Next; the scene that opens below proves which button A pressed.
  tap(PadButton::DpadRight);
  tap(PadButton::A);
  for (int i = 0; i < 600 && world().scenes().activeName() != "level5"; ++i) frame();
  EXPECT_EQ(world().scenes().activeName(), "level5");
}

// The advertisement over the result panel takes the selection until it is closed.
TEST_F(MenuPad, AnAdvertisementIsClosedWithThePadBeforeThePanelsButtons) {
  load("level4");
  frame();
  GameDialogs::ofMainCamera(world()).Dia_Success();
  // Undoes the huge delay from SetUp, so the requested advertisement is loaded within the next
  // frame.
  ads::installLocalAds(world()).config().loadDelay = 0;
  auto ad = ads::sdk()->createInterstitial("test");
  ad->loadAd(ads::AdRequest::Builder().build());
  frame();
  ASSERT_TRUE(ad->isLoaded());
  ad->show();
  frame();
  MenuFocus& focus = focusOn("Main Camera");
  tap(PadButton::DpadLeft);
  ASSERT_EQ(nameOf(focus.selected()), "Close");
  // Left leads from Next to Restart when the panel is uncovered, so the same push here would show
  // a selection leaking through the advertisement.
  tap(PadButton::DpadLeft);
  EXPECT_NE(nameOf(focus.selected()), "Restart") << "the panel under it is out of reach";
  tap(PadButton::B);
  EXPECT_EQ(ads::installLocalAds(world()).panel(), nullptr) << "B closes it";
  // The selection falls back to the panel without another push of the pad.
  EXPECT_EQ(nameOf(focus.selected()), "Next");
}

}  // namespace
}  // namespace mw
