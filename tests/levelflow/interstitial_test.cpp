// The interstitial: requested at each level start, shown by the result dialogs when loaded,
// closed by the player; the local advertising stand-in and its failure modes.
#include <stdexcept>

#include "engine/core/settings_store.h"
#include "tests/support/level_flow_test.h"

namespace mw::test {
namespace {

using InterstitialTest = LevelFlowTest;

// The tests follow the ad mainly by counting these log lines, so the wording must match what is
// logged. If it drifted, the checks for a count would fail, but those for an absent line would
// pass without proving anything.
constexpr const char* kLoaded = "HandleInterstitialLoaded event received";
constexpr const char* kOpened = "HandleInterstitialOpened event received";
constexpr const char* kClosed = "HandleInterstitialClosed event received";
constexpr const char* kLeft = "HandleInterstitialLeftApplication event received";
constexpr const char* kNotReady = "Interstitial is not ready yet";

TEST_F(InterstitialTest, ShownWhenLoadedClosedByThePlayerAndUsedOnce) {
  // The SDK goes in before load because the level start is what requests the ad.
  auto& ads = installAds({0.5f});
  load(5);
  // The two waits bracket the 0.5 delay: still loading after 29 frames, loaded by the 31st.
  frames(29);
  EXPECT_FALSE(Log::contains(kLoaded));
  frames(2);
  EXPECT_EQ(Log::count(kLoaded), 1u);

  level.dialogs->Dia_Success();
  GameObject* panel = ads.panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(world().findPath("Advertisement/Label")->getComponent<Text>()->text, "Advertisement");
  EXPECT_EQ(Log::count(kOpened), 1u);
  EXPECT_FALSE(Log::contains(kNotReady));
  EXPECT_TRUE(level.success->activeSelf());

  frames(1);
  pressOnUi(world().findPath(ads::kAdPanelCloseButton));
  EXPECT_EQ(Log::count(kClosed), 1u);
  EXPECT_EQ(ads.panel(), nullptr);
  frames(1);
  EXPECT_EQ(world().findPathAny("Advertisement"), nullptr);

  AdControl::ShowInterstitial();  // single use: asked again, not shown again
  EXPECT_EQ(Log::count(kNotReady), 1u);
  EXPECT_EQ(Log::count(kOpened), 1u);
}

TEST_F(InterstitialTest, OnePerLevelEndThoughTheSuccessCallRepeatsAndTheNextLevelGetsAFreshOne) {
  auto& ads = installAds({0.5f});
  load(5);
  frames(5);
  level.dialogs->Dia_Success();  // before the ad has loaded
  EXPECT_EQ(Log::count(kNotReady), 1u);
  // The ad arrives about 25 rounds into this loop, so some 65 further calls find it loaded and
  // still must not open it. The first call has used up this level's one attempt.
  for (int i = 0; i < 90; ++i) {  // the task calls again every frame; the ad loads meanwhile
    level.dialogs->Dia_Success();
    frames(1);
  }
  EXPECT_EQ(Log::count(kLoaded), 1u);
  EXPECT_EQ(Log::count(kOpened), 0u) << "a late ad must not cover the dialog the player is using";
  EXPECT_EQ(ads.panel(), nullptr);

  // Counts run on across levels: the log keeps its lines through load, so kOpened goes from 0 to 1
  // here and to 2 after level 7.
  load(6);
  frames(40);
  for (int i = 0; i < 5; ++i) {
    level.dialogs->Dia_Success();
    frames(1);
  }
  EXPECT_EQ(Log::count(kOpened), 1u);
  pressOnUi(world().findPath(ads::kAdPanelCloseButton));
  EXPECT_EQ(Log::count(kClosed), 1u);
  level.dialogs->Dia_Success();
  frames(1);
  EXPECT_EQ(Log::count(kOpened), 1u) << "a closed interstitial is used up";

  load(7);
  frames(40);
  level.dialogs->Dia_Failed();
  EXPECT_EQ(Log::count(kOpened), 2u) << "the next level end has its own";
}

TEST_F(InterstitialTest, VisitingTheAdvertiserLeavesTheGameThenCloses) {
  auto& ads = installAds({0.1f});
  load(5);
  // Ten frames outlast the 0.1 delay, so the ad is ready when it is shown directly, without a
  // result dialog.
  frames(10);
  AdControl::ShowInterstitial();
  frames(1);
  pressOnUi(world().findPath("Advertisement/Visit"));
  EXPECT_EQ(Log::count(kLeft), 1u);
  EXPECT_EQ(Log::count(kClosed), 1u);
  EXPECT_EQ(ads.panel(), nullptr);
}

TEST_F(InterstitialTest, LevelEndedBeforeTheAdLoadedShowsTheDialogWithoutIt) {
  auto& ads = installAds({5.0f});
  load(5);
  frames(1);
  level.dialogs->Dia_Success();
  EXPECT_EQ(Log::count(kNotReady), 1u);
  EXPECT_EQ(ads.panel(), nullptr);
  EXPECT_TRUE(level.success->activeSelf());
}

TEST_F(InterstitialTest, EachLevelStartReplacesTheInterstitial) {
  installAds({0.2f});
  load(5);
  frames(1);
  // Holding the first ad here lets the test still question it after the next level has replaced
  // it.
  auto first = AdControl::interstitial;
  ASSERT_NE(first, nullptr);
  load(6);  // before the first one has loaded
  // Long enough for both ads to have loaded at a delay of 0.2, so a single loaded line shows that
  // the replaced one stayed silent.
  frames(30);
  EXPECT_NE(AdControl::interstitial, first);
  EXPECT_FALSE(first->isLoaded());
  EXPECT_EQ(Log::count(kLoaded), 1u);  // the destroyed one raised nothing
  EXPECT_TRUE(AdControl::interstitial->isLoaded());
}

TEST_F(InterstitialTest, FailedLoadIsLoggedWithTheMessageAndNotRetried) {
  installAds({0.2f, true, "No fill"});
  load(5);
  // The failure comes after about 12 frames; the rest of the wait gives a retry time to log a
  // second message.
  frames(300);
  EXPECT_EQ(Log::count("HandleInterstitialFailedToLoad event received with message: No fill"), 1u);
  level.dialogs->Dia_Failed();
  EXPECT_EQ(Log::count(kNotReady), 1u);
}

TEST_F(InterstitialTest, PausedGameStillGetsItsAd) {
  installAds({0.5f});
  load(5);
  frames(1);
  world().setTimeScale(0);
  // With the time scale at 0 the ad can only finish loading if its delay runs on unscaled time.
  frames(40);
  EXPECT_TRUE(AdControl::interstitial->isLoaded());
}

// An advertising SDK that fails in every way it can.
class BrokenSdk : public ads::AdSdk {
 public:
  // Chooses the failure: true throws before there is an ad, false hands out ads that throw later,
  // when queried or destroyed.
  bool throwOnCreate = true;
  void initialize(std::string_view) override {}
  std::shared_ptr<ads::InterstitialAd> createInterstitial(std::string_view unit) override {
    if (throwOnCreate) throw std::runtime_error("sdk not initialised");
    return std::make_shared<Broken>(std::string(unit));
  }
  struct Broken : ads::InterstitialAd {
    using InterstitialAd::InterstitialAd;
    // Loading succeeds quietly, so the request completes and the first throw comes from isLoaded.
    void loadAd(const ads::AdRequest&) override {}
    bool isLoaded() const override { throw std::runtime_error("sdk crashed"); }
    void show() override {}
    void destroy() override { throw std::runtime_error("sdk crashed"); }
  };
};

TEST_F(InterstitialTest, AdvertisingNeverFailsIntoTheGame) {
  // No SDK at all.
  removeAds();
  load(5);
  frames(1);
  EXPECT_EQ(AdControl::interstitial, nullptr);
  level.dialogs->Dia_Success();
  EXPECT_EQ(Log::count(kNotReady), 1u);

  // An SDK that throws on creation, then one whose ads throw.
  auto* sdk = world().addSystem<BrokenSdk>();
  world().exposeAs<ads::AdSdk>(sdk);
  EXPECT_NO_THROW(AdControl::RequestInterstitial());
  // A throw during creation leaves the interstitial null, just as having no SDK does.
  EXPECT_EQ(AdControl::interstitial, nullptr);
  sdk->throwOnCreate = false;
  EXPECT_NO_THROW(AdControl::RequestInterstitial());
  EXPECT_NO_THROW(AdControl::ShowInterstitial());
  // An ad that throws when asked whether it is loaded counts as not ready: one line from the
  // dialog above, one from this call.
  EXPECT_EQ(Log::count(kNotReady), 2u);
  EXPECT_NO_THROW(AdControl::RequestInterstitial());  // destroying the previous one throws
  // Cleared so that the 5 read back can only have been saved by the next Dia_Success, not by the
  // earlier one.
  world().settings().setInt("LevelOpen", 0);
  level.dialogs->Dia_Success();
  EXPECT_EQ(world().settings().getInt("LevelOpen"), 5);
}

}  // namespace
}  // namespace mw::test
