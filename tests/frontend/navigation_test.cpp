// The game's own scenes end to end, headless, with presses as a player makes them:
// menu -> shop -> level selection -> a level through the background loader, a win that opens
// the next button, and the ways back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/settings_store.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "levelflow/AdControl.h"
#include "frontend/BgSoundScript.h"
#include "frontend/classes.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/LevelState.h"
#include "levelflow/classes.h"
#include "driving/classes.h"
#include "tasks/earthworks/classes.h"

namespace mw::test {
namespace {

class Navigation : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    registerLevelflowClasses();
    registerDrivingClasses();
    registerEarthworksClasses();
    registerFrontendClasses();
    resetLevelState();
    AdControl::interstitial.reset();
    AdControl::bannerView.reset();
    RuntimeOptions o;
    o.platform = GetParam();
    rt = std::make_unique<Runtime>(o);
    ASSERT_TRUE(rt->loadScene(0)) << rt->lastError();
  }
  void TearDown() override {
    AdControl::interstitial.reset();
    AdControl::bannerView.reset();
    rt.reset();
    resetLevelState();
  }

  int scene() { return rt->world().scenes().activeIndex(); }
  /// Steps until `done` holds (at most `frames`); true when it did.
  bool stepUntil(const std::function<bool()>& done, int frames = 120) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      rt->step();
    }
    return done();
  }
  bool reach(int index) { return stepUntil([&] { return scene() == index; }); }
  void pressAndReach(const char* path, int index) {
    rt->press(path);
    ASSERT_TRUE(reach(index)) << "pressing " << path << " left scene " << scene();
    rt->stepFrames(2);
  }
  bool buttonOpen(int level) {
    GameObject* b = rt->find("Canvas/level" + std::to_string(level));
    return b && b->getComponent<Button>()->enabled() && !b->child(0)->activeSelf();
  }

  std::unique_ptr<Runtime> rt;
};

TEST_P(Navigation, MenuShopSelectionLevelAndBackWithANewButtonOpen) {
  rt->stepFrames(3);
  pressAndReach("play", 1);
  pressAndReach("select", 2);
  EXPECT_TRUE(rt->logged("levelOPn..... = 1"));
  EXPECT_TRUE(buttonOpen(3));
  EXPECT_FALSE(buttonOpen(4));

  // A locked button does nothing; the open one shows the loader, which brings the level in.
  rt->press("Canvas/level4");
  rt->stepFrames(15);
  EXPECT_EQ(scene(), 2);
  rt->press("Canvas/level3");
  ASSERT_TRUE(stepUntil([&] { return rt->find("Canvas/Loading") && rt->find("Canvas/Loading")->activeSelf(); }, 5));
  float seen = 0;
  ASSERT_TRUE(stepUntil([&] {
    if (GameObject* bar = rt->find("Canvas/Loading")) seen = std::max(seen, bar->getComponent<Image>()->fillAmount);
    return scene() == 3;
  }));
  EXPECT_GT(seen, 0.0f);  // the bar followed the background load
  EXPECT_EQ(rt->world().scenes().activeName(), "level3");

  // The level starts behind its mission panel, runs its clock and keeps the level flow: pause, restart.
  rt->stepFrames(2);
  rt->press("Mission/MD/LSB");
  rt->stepFrames(70);
  EXPECT_TRUE(rt->logged("StoneCounter = 0"));
  rt->press("controllers/pause");
  ASSERT_TRUE(stepUntil([&] { return rt->find("Main Camera/Dialogs/Paused")->activeSelf(); }, 5));
  // The reloaded level comes up unpaused (comparing object addresses would not do: the new
  // scene's objects may reuse the old ones' memory).
  rt->press("Main Camera/Dialogs/Paused/Restart");
  ASSERT_TRUE(stepUntil([&] { return !rt->find("Main Camera/Dialogs/Paused")->activeSelf(); }, 10));
  EXPECT_EQ(scene(), 3);
  rt->stepFrames(3);
  EXPECT_EQ(rt->world().time().timeScale, 1.0f);

  // The level is won (as its task would report it): the next button opens.
  GameDialogs::ofMainCamera(rt->world()).Dia_Success();
  EXPECT_EQ(rt->world().settings().getInt("LevelOpen"), 3);
  rt->stepFrames(2);
  pressAndReach("Main Camera/Dialogs/Success/Main", 0);
  // The background sound came back with the menu, once.
  int sounds = 0;
  for (auto& o : rt->world().objects())
    if (!o->isDestroyed() && o->getComponent<BgSoundScript>()) ++sounds;
  EXPECT_EQ(sounds, 1);

  pressAndReach("play", 1);
  pressAndReach("select", 2);
  EXPECT_TRUE(buttonOpen(3));
  EXPECT_TRUE(buttonOpen(4));
  EXPECT_FALSE(buttonOpen(6));

  // The ways back: the back button to the shop, the selection's back key to the menu.
  pressAndReach("Canvas/Back", 1);
  if (GetParam() == kPlatformAndroid) {
    pressAndReach("select", 2);
    rt->pushInput({InputEvent::Kind::KeyDown, {}, 0, Key::Escape});
    rt->step();
    rt->pushInput({InputEvent::Kind::KeyUp, {}, 0, Key::Escape});
    ASSERT_TRUE(reach(0));
  }
}

INSTANTIATE_TEST_SUITE_P(Platforms, Navigation, ::testing::Values(kPlatformDesktop, kPlatformAndroid),
                         [](const auto& info) { return info.param == kPlatformAndroid ? "Android" : "Desktop"; });

}  // namespace
}  // namespace mw::test
