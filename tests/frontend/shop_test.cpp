/*
 * Drives the vehicle shop's script on a small hand-built scene 1, with single frames and clicks,
 * and no scene file. Each test makes a FrontendWorld first and then a Shop, which stores the cash
 * before the script exists. After one step, clicks on the arrows change the excavator on show and
 * a click on select tries to choose it. Results are read from the script's fields, the stored
 * settings, the log and f.loads, the scenes asked for so far. The flag sel is static, so unlike
 * the settings it is shared by all the worlds a test makes.
 */
#include <gtest/gtest.h>

#include "engine/core/settings_store.h"
#include "engine/render/renderers.h"
#include "fixture.h"
#include "frontend/excavatorselectionscript.h"

namespace mw::test {
namespace {

// Scene 1 in small: two excavators, arrows, lock text, price panel, select.
struct Shop {
  // The cash must be stored before the script is added, and every reference is filled in before
  // endLoad, so the first frame already finds its texts, models and arrows.
  explicit Shop(FrontendWorld& f, int cash) : f(f) {
    f.world.settings().setInt("myCash", cash);
    f.addMainCamera();
    auto plain = [&](const char* name) { return f.world.createObject(name); };
    f.world.beginLoad();
    shop = f.world.createObject("Shop")->addComponent<excavatorselectionscript>();
    shop->textLocked = plain("LockedText");
    shop->prizeObj = plain("PricePanel");
    shop->prices = plain("Price")->addComponent<TextMesh>();
    shop->totalSCore = plain("TotalScore")->addComponent<TextMesh>();
    shop->yellow = plain("Excavator1");
    shop->red = plain("Excavator2");
    shop->three = plain("Model3");
    shop->four = plain("Model4");
    // The field names and the directions cross: left holds the box "NextArrow" at x = 3 and moves
    // on to the next excavator, right holds "BackArrow" at x = -3 and moves back.
    shop->left = f.addBox("NextArrow", {3, 2, 0});
    shop->right = f.addBox("BackArrow", {-3, 2, 0});
    select = f.addBox("select", {0, -2, 0});
    f.world.endLoad();
  }
  // Only a reference, so the FrontendWorld has to be declared before the Shop and outlive it.
  FrontendWorld& f;
  excavatorselectionscript* shop = nullptr;
  GameObject* select = nullptr;
};

TEST(VehicleShop, ShowsTheStoredCashAsTotalScore) {
  FrontendWorld f(kPlatformDesktop, 1);
  Shop s(f, 500);
  f.step();
  EXPECT_EQ(s.shop->totalSCore->text, "Total Score: 500 $");
  EXPECT_TRUE(s.shop->yellow->activeSelf());
  EXPECT_FALSE(s.shop->red->activeSelf());
  EXPECT_FALSE(s.shop->three->activeSelf());
  EXPECT_FALSE(s.shop->four->activeSelf());
  EXPECT_TRUE(Log::contains("update"));
  EXPECT_TRUE(Log::contains("left click1xx"));
}

TEST(VehicleShop, SecondExcavatorLockedBelow2500) {
  struct Case {
    int cash;
    bool locked;
  };
  // 2499 and 2500 pin the limit: cash equal to the price is enough. Each round builds a new world,
  // so no choice or cash carries over from the round before.
  for (Case c : {Case{2499, true}, Case{2500, false}, Case{0, true}, Case{9000, false}}) {
    FrontendWorld f(kPlatformDesktop, 1);
    Shop s(f, c.cash);
    f.step();
    f.clickOn(s.shop->left.get());
    SCOPED_TRACE(c.cash);
    EXPECT_EQ(s.shop->exnumber, 2);
    EXPECT_TRUE(Log::contains("NextArrow"));
    EXPECT_TRUE(Log::contains("left click1"));
    EXPECT_TRUE(s.shop->red->activeSelf());
    EXPECT_FALSE(s.shop->yellow->activeSelf());
    EXPECT_EQ(s.shop->textLocked->activeSelf(), c.locked);
    EXPECT_EQ(s.shop->prizeObj->activeSelf(), c.locked);
    EXPECT_EQ(excavatorselectionscript::sel, !c.locked);
    if (c.locked) {
      EXPECT_EQ(s.shop->prices->text, "Price: 2500 $");
    }
    f.clickOn(s.select);
    f.step();
    EXPECT_EQ(f.loads, c.locked ? std::vector<int>{} : std::vector<int>{2});
    // Selecting stores the excavator on show; nothing is bought, a locked one is not chosen.
    EXPECT_EQ(f.world.settings().hasKey("choice"), !c.locked);
    // A missing key also reads as 0, which is why hasKey is checked separately.
    EXPECT_EQ(f.world.settings().getInt("choice"), c.locked ? 0 : 2);
    EXPECT_EQ(f.world.settings().getInt("myCash"), c.cash);
  }
}

TEST(VehicleShop, SelectingTheFirstExcavatorStoresOneOverAnEarlierChoice) {
  FrontendWorld f(kPlatformDesktop, 1);
  f.world.settings().setInt("choice", 2);
  Shop s(f, 3000);
  f.step();
  f.clickOn(s.shop->left.get());
  // Thirty frames with the second excavator on show would reveal a script that stored the choice
  // while browsing.
  f.step(30);
  EXPECT_EQ(f.world.settings().getInt("choice"), 2) << "looking is not choosing";
  f.clickOn(s.shop->right.get());
  f.clickOn(s.select);
  EXPECT_EQ(f.world.settings().getInt("choice"), 1);
  EXPECT_EQ(f.loads, std::vector<int>{2});
}

TEST(VehicleShop, ArrowsStopAtBothEndsAndGoingBackBlanksThePrice) {
  FrontendWorld f(kPlatformDesktop, 1);
  Shop s(f, 100);
  f.step();
  f.clickOn(s.shop->right.get());  // already at the first
  EXPECT_EQ(s.shop->exnumber, 1);
  f.clickOn(s.shop->left.get());
  f.clickOn(s.shop->left.get());  // already at the second
  EXPECT_EQ(s.shop->exnumber, 2);
  EXPECT_EQ(s.shop->prices->text, "Price: 2500 $");
  f.clickOn(s.shop->right.get());
  EXPECT_TRUE(Log::contains("rite click2"));
  EXPECT_EQ(s.shop->exnumber, 1);
  // The price becomes a single space, not an empty string.
  EXPECT_EQ(s.shop->prices->text, " ");
  EXPECT_FALSE(s.shop->textLocked->activeSelf());
  EXPECT_TRUE(excavatorselectionscript::sel);
}

TEST(VehicleShop, FirstExcavatorSelectLeadsOnAndBackKeyGoesBack) {
  {
    FrontendWorld f(kPlatformDesktop, 1);
    Shop s(f, 0);
    f.step();
    f.clickOn(s.select);
    EXPECT_EQ(f.loads, std::vector<int>{2});
  }
  {
    FrontendWorld f(kPlatformAndroid, 1);
    Shop s(f, 0);
    // Set before the first step, so the 1 expected below can only come from the shop's scene
    // starting up.
    f.world.setTimeScale(0);  // left by a paused level
    f.step();
    EXPECT_EQ(f.world.time().timeScale, 1.0f);
    f.backKey();
    EXPECT_EQ(f.loads, std::vector<int>{0});
  }
}

}  // namespace
}  // namespace mw::test
