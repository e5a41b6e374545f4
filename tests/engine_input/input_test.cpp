/*
 * Queues raw input events and steps a world to check what scripts would read in each frame. Pushed
 * events take effect at the next step, which turns them into touch phases, button and key edges,
 * axis values and tilt. Edges last one frame, and a press and release that arrive together are
 * spread over two, so tests alternate pushes with steps and read in between. Most share a fixture
 * holding one world with its input system; the last two check the names and how the system is
 * installed and found.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace mw {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A test pushes events, calls frame() and then reads the state through in.
struct InputFixture : ::testing::Test {
  // Declared before in, whose initializer needs a finished world.
  World world;
  Input& in = installInput(world);
  void SetUp() override { Log::clear(); }
  void frame() { world.step(kDt); }
  // Only queues the event; nothing changes for a reader until frame() runs. Mouse and quit events
  // leave the finger at its default.
  void push(InputEvent::Kind k, vec2 at = vec2(0), int finger = 0) {
    InputEvent e{k};
    e.position = at;
    e.finger = finger;
    in.push(e);
  }
  void pushKey(InputEvent::Kind k, Key key) {
    InputEvent e{k};
    e.key = key;
    in.push(e);
  }
};

using K = InputEvent::Kind;

TEST_F(InputFixture, TouchPhasesAcrossFrames) {
  // The finger's id is 3 but its index is 0: touches are numbered by their place in the list, not
  // by id.
  push(K::TouchBegan, {100, 50}, 3);
  frame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).fingerId, 3);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.touch(0).position, vec2(100, 50));

  frame();  // held, no event
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);

  push(K::TouchMoved, {110, 40}, 3);
  // Two moves in one frame add up: (120, 45) - (100, 50) = (20, -5), measured from the last
  // frame's position and not from the first move.
  push(K::TouchMoved, {120, 45}, 3);
  frame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.touch(0).deltaPosition, vec2(20, -5));
  EXPECT_EQ(in.touch(0).position, vec2(120, 45));

  frame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(in.touch(0).deltaPosition, vec2(0));

  push(K::TouchEnded, {120, 45}, 3);
  frame();
  // An ended touch stays in the list for one frame so that scripts can see the phase, and is
  // removed in the next.
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  frame();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(InputFixture, TwoFingersKeepTheirOrderAndCancelIsRemovedNextFrame) {
  push(K::TouchBegan, {10, 10}, 0);
  push(K::TouchBegan, {500, 10}, 1);
  frame();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.touch(1).fingerId, 1);
  push(K::TouchCanceled, {10, 10}, 0);
  frame();
  // The cancelled touch keeps index 0 during its last frame; only then does finger 1 move down
  // from index 1 to 0.
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(in.touch(1).phase, TouchPhase::Stationary);
  frame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).fingerId, 1);
}

// A tap delivered within one frame must still be seen as began, then ended.
TEST_F(InputFixture, TapWithinOneFrameIsSeenOverTwoFrames) {
  push(K::TouchBegan, {5, 5}, 0);
  push(K::TouchEnded, {5, 5}, 0);
  frame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
  // Nothing new was pushed: the release was held back from the frame before.
  frame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  frame();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(InputFixture, MouseButtonsPerFrameOnDesktop) {
  push(K::MouseDown, {712, 64});
  frame();
  EXPECT_TRUE(in.mouseButtonDown());
  EXPECT_TRUE(in.mouseButton());
  EXPECT_FALSE(in.mouseButtonUp());
  EXPECT_EQ(in.mousePosition(), vec2(712, 64));
  EXPECT_EQ(in.touchCount(), 0);  // the desktop keeps mouse and touches apart
  // With no new event the press edge goes away while the held state stays.
  frame();
  EXPECT_FALSE(in.mouseButtonDown());
  EXPECT_TRUE(in.mouseButton());
  push(K::MouseUp, {712, 64});
  frame();
  EXPECT_TRUE(in.mouseButtonUp());
  EXPECT_FALSE(in.mouseButton());
  // a click inside one frame: down now, up next frame
  push(K::MouseDown, {1, 2});
  push(K::MouseUp, {1, 2});
  frame();
  EXPECT_TRUE(in.mouseButtonDown());
  EXPECT_FALSE(in.mouseButtonUp());
  frame();
  EXPECT_TRUE(in.mouseButtonUp());
}

TEST_F(InputFixture, MouseBecomesTouchZeroOnAndroid) {
  // The platform changes after the input system was installed, so it has to be looked up when
  // events are handled and not fixed at installation.
  world.setPlatform(kPlatformAndroid);
  push(K::MouseDown, {300, 200});
  frame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).fingerId, 0);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(in.mouseButton());  // the pointer position stays readable as well
  push(K::MouseMove, {310, 190});
  frame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
  // (310, 190) - (300, 200), the same reckoning as for a real finger.
  EXPECT_EQ(in.touch(0).deltaPosition, vec2(10, -10));
  push(K::MouseUp, {310, 190});
  frame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  frame();
  EXPECT_EQ(in.touchCount(), 0);
  // moving without a button is no touch
  push(K::MouseMove, {50, 50});
  frame();
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_EQ(in.mousePosition(), vec2(50, 50));
}

TEST_F(InputFixture, KeysDownHeldUp) {
  pushKey(K::KeyDown, Key::Space);
  frame();
  EXPECT_TRUE(in.keyDown(Key::Space));
  EXPECT_TRUE(in.key(Key::Space));
  // The key is already down, so a second press must not produce a new edge; it merely stays held.
  pushKey(K::KeyDown, Key::Space);  // key repeat
  frame();
  EXPECT_FALSE(in.keyDown(Key::Space));
  EXPECT_TRUE(in.key(Key::Space));
  pushKey(K::KeyUp, Key::Space);
  frame();
  EXPECT_TRUE(in.keyUp(Key::Space));
  EXPECT_FALSE(in.key(Key::Space));
  frame();
  EXPECT_FALSE(in.keyUp(Key::Space));
}

// Scripts may send only the release of the back key.
TEST_F(InputFixture, EscapeUpAloneCountsAsRelease) {
  // No press came first, so a release must be reported even for a key that was not held.
  pushKey(K::KeyUp, Key::Escape);
  frame();
  EXPECT_TRUE(in.keyUp(Key::Escape));
  frame();
  EXPECT_FALSE(in.keyUp(Key::Escape));
}

TEST_F(InputFixture, HorizontalAxisRampsSnapsAndReturns) {
  pushKey(K::KeyDown, Key::Right);
  frame();
  // The axis moves 3 units a second, so one frame gives 3 / 60 = 0.05, while the raw value jumps
  // straight to 1. The full way takes 20 frames, which the 30 below cover.
  EXPECT_NEAR(in.axis("Horizontal"), 3 * kDt, 1e-5);
  EXPECT_EQ(in.axisRaw("Horizontal"), 1);
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(in.axis("Horizontal"), 1);
  // reversing snaps through zero
  pushKey(K::KeyUp, Key::Right);
  pushKey(K::KeyDown, Key::A);
  frame();
  // Without the snap the axis would still be near 0.95 after this frame; it starts again from zero
  // and reaches -0.05.
  EXPECT_NEAR(in.axis("Horizontal"), -3 * kDt, 1e-5);
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(in.axis("Horizontal"), -1);
  // both directions held cancel out; release goes back to 0
  pushKey(K::KeyDown, Key::Left);
  // A is still held, so two keys now pull left and one right. The raw value is 0 all the same:
  // each side counts once, however many of its keys are down.
  pushKey(K::KeyDown, Key::D);
  frame();
  EXPECT_EQ(in.axisRaw("Horizontal"), 0);
  pushKey(K::KeyUp, Key::Left);
  pushKey(K::KeyUp, Key::D);
  pushKey(K::KeyUp, Key::A);
  // With everything released the axis runs back gradually and must end on exactly 0.
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(in.axis("Horizontal"), 0);
}

TEST_F(InputFixture, UnknownAxisIsZeroAndLoggedOnce) {
  // Both reads give 0, but only the first may log, since a script could ask every frame.
  EXPECT_EQ(in.axis("Jump"), 0);
  EXPECT_EQ(in.axis("Jump"), 0);
  EXPECT_EQ(Log::count("Input axis Jump is not set up"), 1u);
}

TEST_F(InputFixture, TiltFromSensorAndKeys) {
  InputEvent t{K::Tilt};
  t.tilt = {0.3f, 0, -1};
  in.push(t);
  frame();
  EXPECT_EQ(in.acceleration(), vec3(0.3f, 0, -1));
  pushKey(K::KeyDown, Key::TiltLeft);
  frame();
  // The key shifts the sensor's x by -0.5: 0.3 - 0.5 = -0.2. The sensor's own reading is kept
  // beneath it, so 0.3 returns on release without a new tilt event.
  EXPECT_NEAR(in.acceleration().x, -0.2f, 1e-6);
  pushKey(K::KeyUp, Key::TiltLeft);
  frame();
  EXPECT_NEAR(in.acceleration().x, 0.3f, 1e-6);
}

TEST_F(InputFixture, VibrateOpenUrlAndQuit) {
  in.vibrate();
  EXPECT_EQ(in.vibrationCount(), 1);
  EXPECT_TRUE(Log::contains("Vibrate (no haptic device)"));

  std::string opened;
  in.setOpenURLHandler([&](const std::string& u) { opened = u; });
  in.openURL("mailto:someone@example.org");
  EXPECT_EQ(opened, "mailto:someone@example.org");
  // The address is recorded as well as passed to the handler.
  EXPECT_EQ(in.openedURLs(), std::vector<std::string>{"mailto:someone@example.org"});

  EXPECT_FALSE(in.quitRequested());
  // Quit is queued like other input, so the request shows only after the step.
  push(K::Quit);
  frame();
  EXPECT_TRUE(in.quitRequested());
}

TEST_F(InputFixture, ReleaseAllCancelsTouchesAndReleasesKeysNextFrame) {
  push(K::TouchBegan, {10, 10}, 2);
  pushKey(K::KeyDown, Key::Right);
  frame();
  // The releases appear in the next step as ordinary edges, so a script still sees the cancelled
  // touch and the key going up before both are gone.
  in.releaseAll();
  frame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(in.keyUp(Key::Right));
  EXPECT_EQ(in.axisRaw("Horizontal"), 0);
  frame();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputNames, KeyAndPhaseNamesRoundTrip) {
  // Goes through every key below Count, so a new key without a name of its own, or with one
  // already taken, fails here.
  for (int k = 0; k < static_cast<int>(Key::Count); ++k)
    EXPECT_EQ(keyFromName(keyName(static_cast<Key>(k))), static_cast<Key>(k));
  EXPECT_FALSE(keyFromName("Banana"));
  // The spelling with two l's is accepted too; unknown names give an empty result, not some
  // default.
  EXPECT_EQ(touchPhaseFromName("cancelled"), TouchPhase::Canceled);
  EXPECT_FALSE(touchPhaseFromName("lifted"));
}

TEST(InputGet, ThrowsWithoutSystemAndFindsInstalledOne) {
  World w;
  // Other tests in the same process install systems as well, so one must no longer be found once
  // its world is gone.
  EXPECT_THROW(Input::get(), std::logic_error);
  Input& in = installInput(w);
  EXPECT_EQ(&Input::get(), &in);
  // Installing twice in one world returns the existing system, so references taken earlier stay
  // good.
  EXPECT_EQ(&installInput(w), &in);
}

}  // namespace
}  // namespace mw
