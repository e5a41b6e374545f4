/*
 * Checks the main menu behaviour in a small world: ad start-up, the scene load and links behind
 * its buttons, and the exit confirmation on Android and desktop. Each test builds a FrontendWorld,
 * wires a Menu into it and steps at least one frame before it clicks, so the menu has started by
 * then. Results are read back through the log, the fixture's record of scene loads, the input's
 * opened links and quit request, and AdControl's static ad handles.
 */
#include <gtest/gtest.h>

#include "engine/packages/ads/local_ads.h"
#include "fixture.h"
#include "levelflow/AdControl.h"
#include "levelflow/AdNetworkID_Android.h"
#include "frontend/mainmenu.h"

namespace mw::test {
namespace {

// Scene 0 in small: the three menu objects, a desktop exit button, the confirmation.
struct Menu {
  // The references are filled in between beginLoad and endLoad, after the component is created, so
  // the menu is fully wired when the load ends. The yes and no boxes are children of the dialog,
  // so the one setActive(false) hides them as well.
  explicit Menu(FrontendWorld& f) : f(f) {
    ads = &ads::installLocalAds(f.world, {0.1f});
    f.addMainCamera();
    f.world.beginLoad();
    menu = f.world.createObject("Menu")->addComponent<mainmenu>();
    play = f.addBox("play", {0, 2, 0});
    moreapps = f.addBox("moreapps", {0, 0, 0});
    feedback = f.addBox("feedback", {0, -2, 0});
    exit = f.addBox("exit", {-4, -3, 0});
    dialog = f.world.createObject("ExitDialog");
    yes = f.addBox("yes", {-2, 0, -2}, dialog);
    no = f.addBox("no", {2, 0, -2}, dialog);
    dialog->setActive(false);
    menu->dialogexit = dialog;
    menu->fb = feedback;
    menu->play = play;
    menu->moreapps = moreapps;
    menu->yes = yes;
    menu->no = no;
    menu->exitBtn = exit;
    f.world.endLoad();
  }
  // True only when the dialog has replaced all three menu objects, so a half-switched menu gives
  // false. The exit button is left out because Android hides it from the start; the desktop test
  // checks it separately.
  bool confirming() const {
    return dialog->activeSelf() && !play->activeSelf() && !moreapps->activeSelf() && !feedback->activeSelf();
  }
  FrontendWorld& f;
  ads::LocalAds* ads = nullptr;
  mainmenu* menu = nullptr;
  GameObject *play, *moreapps, *feedback, *exit, *dialog, *yes, *no;
};

TEST(MainMenu, StartsTheSdkAndRequestsBannerAndInterstitial) {
  FrontendWorld f;
  Menu m(f);
  f.world.setTimeScale(0);  // left by a paused level
  f.step();
  EXPECT_EQ(f.world.time().timeScale, 1.0f);
  EXPECT_EQ(m.ads->appId(), AdNetworkID_Android::appId);
  ASSERT_TRUE(AdControl::bannerView);
  EXPECT_EQ(AdControl::bannerView->adUnitId(), AdNetworkID_Android::bannerAdUnitId);
  EXPECT_EQ(AdControl::bannerView->position(), ads::AdPosition::TopLeft);
  EXPECT_EQ(AdControl::bannerView->size(), ads::AdSize::Banner);
  ASSERT_TRUE(AdControl::interstitial);
  // Both ad objects exist after the first frame, but the loaded event and the banner's panel get
  // these further frames to arrive.
  f.step(12);
  EXPECT_TRUE(Log::contains("HandleAdLoaded event received"));
  ASSERT_NE(m.ads->bannerPanel(), nullptr);
  auto* rect = m.ads->bannerPanel()->getComponent<RectTransform>();
  EXPECT_EQ(rect->rect, vec4(0, 0, 320, 50));
}

TEST(MainMenu, ReturningToTheMenuReplacesTheBanner) {
  FrontendWorld f;
  Menu m(f);
  f.step(12);
  // A weak pointer, because a shared one held here would keep the first banner alive and expired()
  // could not become true.
  std::weak_ptr<ads::BannerView> first = AdControl::bannerView;
  GameObject* firstPanel = m.ads->bannerPanel();
  ASSERT_NE(firstPanel, nullptr);
  EXPECT_TRUE(firstPanel->survivesLoad());
  // The menu again: a new menu behaviour starts.
  f.world.createObject("Menu2")->addComponent<mainmenu>()->dialogexit = m.dialog;
  f.step(12);
  EXPECT_TRUE(first.expired());
  int banners = 0;
  for (auto& o : f.world.objects())
    if (!o->isDestroyed() && o->name == ads::kBannerPanel) ++banners;
  EXPECT_EQ(banners, 1);
  // One line for each menu start, which shows that the second banner was loaded and not just
  // created.
  EXPECT_EQ(Log::count("HandleAdLoaded event received"), 2u);
}

TEST(MainMenu, BannerEventsAreLogged) {
  {
    FrontendWorld f;
    Menu m(f);
    f.step(12);
    f.clickUi(m.ads->bannerPanel());
    EXPECT_TRUE(Log::contains("HandleAdOpened event received"));
    EXPECT_TRUE(Log::contains("HandleAdLeftApplication event received"));
    EXPECT_TRUE(Log::contains("HandleAdClosed event received"));
  }
  {
    FrontendWorld f;
    Menu m(f);
    // Set before the first step, so the failure is in force when the menu's banner request is
    // answered.
    m.ads->config().bannerFailToLoad = true;
    f.step(12);
    EXPECT_TRUE(Log::contains("HandleFailedToReceiveAd event received with message: No fill"));
    EXPECT_EQ(m.ads->bannerPanel(), nullptr);
  }
}

TEST(MainMenu, PlayLeadsToTheShop) {
  FrontendWorld f;
  Menu m(f);
  f.step();
  f.clickOn(m.play);
  EXPECT_TRUE(Log::contains("play"));
  EXPECT_EQ(f.loads, std::vector<int>{1});
}

TEST(MainMenu, MoreAppsAndFeedbackOpenTheirLinks) {
  FrontendWorld f;
  Menu m(f);
  f.step();
  f.clickOn(m.moreapps);
  f.clickOn(m.feedback);
  auto urls = f.input->openedURLs();
  ASSERT_EQ(urls.size(), 2u);
  EXPECT_EQ(urls[0], AdNetworkID_Android::MORE_APPS_URL);
  // With position 0, rfind can match only at the start of the string, so this is a prefix test and
  // the rest of the link is not compared.
  EXPECT_EQ(urls[1].rfind("mailto:", 0), 0u);
  EXPECT_TRUE(f.loads.empty());
}

TEST(MainMenu, BackKeyTwiceKeepsTheConfirmationAndNoRestoresTheMenu) {
  FrontendWorld f(kPlatformAndroid);
  Menu m(f);
  f.step();
  EXPECT_FALSE(m.exit->activeSelf());  // Android has its back key instead
  f.backKey();
  EXPECT_TRUE(m.confirming());
  f.backKey();
  EXPECT_TRUE(m.confirming());
  f.clickOn(m.no);
  EXPECT_TRUE(Log::contains("no"));
  EXPECT_TRUE(Log::contains("quit"));
  EXPECT_FALSE(m.dialog->activeSelf());
  EXPECT_TRUE(m.play->activeSelf() && m.moreapps->activeSelf() && m.feedback->activeSelf());
  EXPECT_FALSE(f.input->quitRequested());
}

TEST(MainMenu, DesktopExitButtonAndYesQuit) {
  FrontendWorld f;
  Menu m(f);
  f.step();
  f.backKey();  // Escape is not a back key on a desktop
  EXPECT_FALSE(m.dialog->activeSelf());
  f.clickOn(m.exit);
  EXPECT_TRUE(m.confirming());
  EXPECT_FALSE(m.exit->activeSelf());
  EXPECT_FALSE(f.input->quitRequested());
  f.clickOn(m.yes);
  EXPECT_TRUE(f.input->quitRequested());
}

TEST(MainMenu, DesktopWindowCloseAsksFirst) {
  FrontendWorld f;
  Menu m(f);
  f.step();
  // The first close event is turned into the confirmation. The second arrives while the dialog is
  // up and goes through, so closing the window twice quits without a click on yes.
  f.input->push({InputEvent::Kind::Quit});
  f.step();
  EXPECT_TRUE(m.confirming());
  EXPECT_FALSE(f.input->quitRequested());
  f.input->push({InputEvent::Kind::Quit});
  f.step();
  EXPECT_TRUE(f.input->quitRequested());
}

TEST(MainMenu, PressOnTheBackgroundDoesNothing) {
  FrontendWorld f;
  Menu m(f);
  f.step();
  // Comparing the count catches a log line caused by the click, whatever its text.
  const auto before = Log::recent().size();
  f.clickAt({790, 470});
  EXPECT_EQ(Log::recent().size(), before);
  EXPECT_TRUE(f.loads.empty());
  EXPECT_TRUE(f.input->openedURLs().empty());
  EXPECT_FALSE(m.dialog->activeSelf());
}

}  // namespace
}  // namespace mw::test
