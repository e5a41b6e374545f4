// The level 6 scene as its site plan and the level flow expect it, and the bucket's controls.
#include <gtest/gtest.h>

#include <string>

#include "app/game_classes.h"
#include "driving/BucketControl.h"
#include "engine/core/settings_store.h"
#include "engine/physics/physics.h"
#include "engine/render/renderers.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"
#include "levelflow/TimeController.h"
#include "tasks/earthworks/detectCollision.h"
#include "tasks/earthworks/fillSand.h"

namespace mw {
namespace {

// Opens level 6 behind its mission panel for a player who has finished level 5. Each test builds
// its own, so no scene or held key carries over.
struct Level6 {
  Level6() {
    registerGameClasses();
    resetLevelState();
    rt.world().settings().setInt("LevelOpen", 5);
    EXPECT_TRUE(rt.loadScene(6)) << rt.lastError();
    rt.step();
  }
  void start() {
    rt.press("Mission/MD/LSB");
    rt.stepFrames(10);
  }
  bool active(const char* path) { return rt.find(path)->activeSelf(); }
  // Sends one half of a click, so a test can hold a button down over many frames. A failed ASSERT
  // leaves only this helper: the event is not sent and the test goes on.
  void mouse(bool down, const char* path) {
    vec2 at;
    std::string why;
    ASSERT_TRUE(rt.screenPosition(path, at, why)) << why;
    InputEvent e{down ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp};
    e.position = at;
    rt.pushInput(e);
  }
  // The key stays held until the matching call with down = false.
  void key(Key k, bool down) {
    InputEvent e{down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp};
    e.key = k;
    rt.pushInput(e);
  }
  // Degrees: negative tips the bucket out, positive curls it back, with stops at -40 and 15.
  float tilt() { return rt.find("Loader")->getComponent<BucketControl>()->angle; }
  Runtime rt;
};

TEST(Level6Scene, StartBringsInNoWaterButtons) {
  Level6 l;
  l.start();
  EXPECT_TRUE(l.active("BucketButtons"));
  EXPECT_FALSE(l.active("controllers/Water")) << "no water in this level";
}

TEST(Level6Scene, HeapsBucketPourAndGuidesAreWired) {
  Level6 l;
  l.start();
  for (auto [path, tag] : {std::pair{"ConHeap", "con"}, std::pair{"SandHeap", "sand"}}) {
    GameObject* heap = l.rt.find(path);
    EXPECT_EQ(heap->tag, tag);
    ASSERT_NE(heap->getComponent<BoxCollider>(), nullptr) << path;
    EXPECT_TRUE(heap->getComponent<BoxCollider>()->isTrigger) << path;
  }
  GameObject* bucket = l.rt.find("Loader/Arm/Wrist/Bucket");
  auto* fill = bucket->getComponent<fillSand>();
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->hand.get(), bucket);
  EXPECT_TRUE(bucket->getComponent<BoxCollider>()->isTrigger);
  EXPECT_EQ(bucket->child(0)->name, "SandLoad");
  EXPECT_EQ(bucket->child(1)->name, "ConcreteLoad");
  // Each load's first child is its pour object, off while there is nothing to pour.
  for (std::size_t i : {0u, 1u}) {
    EXPECT_EQ(bucket->child(i)->transform().localScale(), vec3(0)) << "empty at first";
    EXPECT_FALSE(bucket->child(i)->child(0)->activeSelf());
  }
  auto* pour = bucket->child(1)->child(0)->getComponent<detectCollision>();
  ASSERT_NE(pour, nullptr);
  // This is the component's own number, not the string tag of its GameObject.
  EXPECT_EQ(pour->tag, 2);
  EXPECT_EQ(pour->concrete.get(), l.rt.find("MixerArea/ConcreteSlab"));
  EXPECT_EQ(l.rt.find("MixerArea/Bed")->tag, "mixer");
  // The guides pulse: the heap's ring grows, the arrow bobs over the heap.
  l.rt.stepFrames(30);
  // Half a second in, both guides need only be past a lower bound, so the exact phase of the pulse
  // does not matter.
  EXPECT_GT(l.rt.world().find("conIndicator")->transform().localScale().x, 62);
  EXPECT_GT(l.rt.world().find("arrow")->transform().localPosition().y, 1200.2f);
}

TEST(Level6Scene, BucketTiltsWithItsButtonsAndKeysWithinItsStopsAndNotWhilePaused) {
  Level6 l;
  l.start();
  l.mouse(true, "BucketButtons/tip");
  l.rt.stepFrames(30);
  // 30 frames are half a second: 45 * 0.5 = 22.5 degrees from level. The tolerance of 1.5 allows
  // two frames of 0.75 degrees.
  EXPECT_NEAR(l.tilt(), -22.5f, 1.5f) << "45 degrees a second";
  l.rt.stepFrames(60);
  // 90 frames without a stop would reach -67.5.
  EXPECT_FLOAT_EQ(l.tilt(), -40) << "fully tipped";
  // This is a quaternion component, not degrees, so kTilt is on that scale as well.
  EXPECT_LT(l.rt.find("Loader/Arm/Wrist/Bucket")->transform().localRotation().x, fillSand::kTilt);
  l.mouse(false, "BucketButtons/tip");
  l.rt.stepFrames(10);
  EXPECT_FLOAT_EQ(l.tilt(), -40) << "it stays where it was left";
  l.key(Key::I, true);
  l.rt.stepFrames(120);
  // From -40 to 15 is 55 degrees, about 74 frames at the same rate, so 120 end against the stop.
  EXPECT_FLOAT_EQ(l.tilt(), 15) << "fully curled";
  l.key(Key::I, false);
  l.key(Key::K, true);
  l.rt.stepFrames(20);
  l.key(Key::K, false);
  // Lets the key release take effect before the angle is read; otherwise the bucket could still
  // move after held is taken.
  l.rt.step();
  float held = l.tilt();
  EXPECT_LT(held, 5);
  l.rt.press("controllers/pause");
  l.rt.stepFrames(3);
  ASSERT_TRUE(TimeController::isGamePaused);
  l.key(Key::K, true);
  l.rt.stepFrames(20);
  // Unpaused, 20 frames with K down would tip it by about 15 degrees.
  EXPECT_FLOAT_EQ(l.tilt(), held) << "paused";
}

}  // namespace
}  // namespace mw
