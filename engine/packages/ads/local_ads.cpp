/*
 * Plays the part of an ad SDK inside the game's own world, with timed loads and UI panels in place
 * of a network. The system and the ads it hands out meet in one Shared block, and both sides point
 * at each other weakly, so either may go first. loadAd() only stamps a due time; beginFrame()
 * polls the ads and raises the loaded or failed event. An interstitial then waits for show(),
 * while a banner puts itself on screen. A press travels by method name from a button to the
 * AdPanel on the root object, and from there through a callback to the ad.
 */
#include "engine/packages/ads/local_ads.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace mw::ads {

// Gives null when no world is current or none of its systems is exposed as an AdSdk, so callers
// have to test the result.
AdSdk* sdk() { return World::hasCurrent() ? World::current().system<AdSdk>() : nullptr; }

namespace {

// A handler that throws must not take the SDK (or the frame) down with it.
template <class F>
void raise(const char* event, F&& call) {
  // Callers complete their own state change before they raise, so a handler that throws halfway
  // leaves the ad in a settled state.
  try {
    call();
  } catch (const std::exception& e) {
    log(std::string("Advertisement ") + event + " handler failed: " + e.what());
  }
}

// Rects are absolute in the reference layout, not offsets from the parent: the caption in
// addButton reuses its button's rect unchanged.
GameObject* uiObject(World& world, const char* name, GameObject* parent, vec4 rect) {
  GameObject* o = world.createObject(name, parent);
  o->layer = kLayerUI;
  o->addComponent<RectTransform>()->rect = rect;
  return o;
}

void addText(GameObject* o, const char* text, float size) {
  auto* t = o->addComponent<Text>();
  t->text = text;
  t->fontSize = size;
}

GameObject* addButton(World& world, GameObject* root, const char* name, vec4 rect, const char* label,
                      const char* method) {
  GameObject* b = uiObject(world, name, root, rect);
  b->addComponent<Image>()->color = {0.85f, 0.85f, 0.85f, 1};
  auto* button = b->addComponent<Button>();
  // The press is delivered to root because that is where the AdPanel component sits, not on the
  // button itself.
  button->target = root;
  button->onClick = method;
  GameObject* caption = uiObject(world, "Text", b, rect);
  addText(caption, label, 20);
  caption->getComponent<Text>()->color = {0, 0, 0, 1};
  return b;
}

}  // namespace

// These names must match the strings given to the buttons' onClick, or a press finds no method.
void AdPanel::describe(ClassBuilder<AdPanel>& c) { c.method("close", &AdPanel::close).method("visit", &AdPanel::visit); }

void AdPanel::close() {
  // Calls a copy, since the handler leads to the destruction of this panel and the member may not
  // outlive the call.
  if (auto f = onClose) f();
}

void AdPanel::visit() {
  if (auto f = onVisit) f();
}

// ------------------------------------------------------------------------------------------

class LocalInterstitial;
class LocalBanner;

// LocalAds holds the one lasting strong pointer to this block. Once it is gone, every lock() in an
// ad fails and the ad turns inert.
struct LocalAds::Shared {
  World* world = nullptr;
  LocalAdsConfig config;
  std::string appId;
  std::vector<std::weak_ptr<LocalInterstitial>> ads;
  std::vector<std::weak_ptr<LocalBanner>> banners;
  Ref<GameObject> panel;
  Ref<GameObject> bannerPanel;
  // Only compared with a banner's this, never dereferenced; the banner's destructor clears it
  // through removePanel().
  LocalBanner* bannerShown = nullptr;  // owner of bannerPanel
};

class LocalInterstitial : public InterstitialAd, public std::enable_shared_from_this<LocalInterstitial> {
 public:
  enum class State { Idle, Loading, Loaded, Failed, Showing, Used, Destroyed };

  LocalInterstitial(std::string unit, std::weak_ptr<LocalAds::Shared> shared)
      : InterstitialAd(std::move(unit)), shared_(std::move(shared)) {}

  void loadAd(const AdRequest&) override {
    auto s = shared_.lock();
    if (!s) return;
    if (state_ == State::Used) {
      // Single use: the app must create a new one.
      finishFailed("this interstitial has already been shown");
      return;
    }
    // A repeated request while Loading or Loaded is ignored without an event, so it neither pushes
    // the due time back nor discards a finished load.
    if (state_ != State::Idle && state_ != State::Failed) return;
    state_ = State::Loading;
    // With the default delay of 1, a load at 12.0 s is due at 13.0 s. The outcome and message are
    // copied along with it, so a later config change cannot alter a load in flight.
    readyAt_ = s->world->time().realtimeSinceStartup + s->config.loadDelay;
    failing_ = s->config.failToLoad;
    failMessage_ = s->config.failMessage;
  }

  // Also false once the system is gone, which agrees with show() doing nothing then.
  bool isLoaded() const override { return state_ == State::Loaded && !shared_.expired(); }

  void show() override {
    auto s = shared_.lock();
    if (!s || state_ != State::Loaded) return;
    // The state stays Loaded here, so the same ad can be shown after the other one closes.
    if (s->panel) {
      // Another advertisement is still on screen.
      return;
    }
    // Set before the event because an onAdOpened handler may call destroy(), which removes the
    // panel only in the Showing state.
    state_ = State::Showing;
    s->panel = makePanel(*s);
    raise("opened", [&] { if (auto f = onAdOpened) f(); });
  }

  void destroy() override {
    // Only the showing ad may take the panel down; destroying any other ad leaves the one on
    // screen alone. No closed event is raised.
    if (state_ == State::Showing) removePanel();
    state_ = State::Destroyed;
  }

  // Called by the system each frame.
  void poll(double now) {
    // The small tolerance absorbs rounding in the sum: with a due time of 13.0, a clock at
    // 12.9999999995 already counts.
    if (state_ != State::Loading || now + 1e-9 < readyAt_) return;
    if (failing_) {
      finishFailed(failMessage_);
    } else {
      // Loaded comes before the event so that the handler can call show() straight away.
      state_ = State::Loaded;
      raise("loaded", [&] { if (auto f = onAdLoaded) f(); });
    }
  }

 private:
  void finishFailed(const std::string& message) {
    // Failed is a state loadAd() accepts, so the handler may ask for a retry at once.
    state_ = State::Failed;
    raise("failed-to-load", [&] { if (auto f = onAdFailedToLoad) f(message); });
  }

  GameObject* makePanel(LocalAds::Shared& s) {
    World& w = *s.world;
    GameObject* root = uiObject(w, "Advertisement", nullptr, {0, 0, kReferenceWidth, kReferenceHeight});
    root->dontDestroyOnLoad();  // it covers the game across a scene change, as a real one would
    root->addComponent<Canvas>()->sortOrder = 1000;
    root->addComponent<Image>()->color = {0.08f, 0.09f, 0.12f, 0.97f};
    addText(uiObject(w, "Label", root, {0, 24, kReferenceWidth, 48}), "Advertisement", 32);
    addText(uiObject(w, "Body", root, {100, 170, 600, 100}), "Marlowick test advertisement", 24);
    // Below the band where the game's dialogs keep their buttons: a press meant for one of
    // those as the ad comes up must not open the advertiser.
    addButton(w, root, "Visit", {300, 404, 200, 56}, "Visit advertiser", "visit");
    // The root's and this button's names form the path in kAdPanelCloseButton; change them
    // together.
    addButton(w, root, "Close", {728, 16, 56, 56}, "X", "close");
    auto* panel = root->addComponent<AdPanel>();
    std::weak_ptr<LocalInterstitial> self = weak_from_this();
    panel->onClose = [self] { if (auto ad = self.lock()) ad->closed(); };
    panel->onVisit = [self] { if (auto ad = self.lock()) ad->leftApplication(); };
    return root;
  }

  void removePanel() {
    auto s = shared_.lock();
    if (!s) return;
    if (GameObject* p = s->panel.get()) s->world->destroy(p);
    s->panel = nullptr;
  }

  void closed() {
    // A second press, or one after destroy(), finds another state, so the closed event is raised
    // once per showing.
    if (state_ != State::Showing) return;
    // Clears the shared panel before the event, which lets an onAdClosed handler show the next
    // interstitial immediately.
    removePanel();
    state_ = State::Used;
    raise("closed", [&] { if (auto f = onAdClosed) f(); });
  }

  void leftApplication() {
    if (state_ != State::Showing) return;
    raise("left-application", [&] { if (auto f = onAdLeftApplication) f(); });
    closed();  // coming back to the game finds the advertisement gone
  }

  std::weak_ptr<LocalAds::Shared> shared_;
  State state_ = State::Idle;
  double readyAt_ = 0;
  bool failing_ = false;
  std::string failMessage_;
};

// ------------------------------------------------------------------------------------------

namespace {
// The standard banner: 320 x 50 in the reference layout.
constexpr float kBannerWidth = 320;
constexpr float kBannerHeight = 50;

// Top and Bottom centre the banner by halving the width left over. TopLeft leaves the switch for
// the shared return at the origin.
vec4 bannerRect(AdPosition position) {
  switch (position) {
    case AdPosition::Top: return {(kReferenceWidth - kBannerWidth) / 2, 0, kBannerWidth, kBannerHeight};
    case AdPosition::Bottom:
      return {(kReferenceWidth - kBannerWidth) / 2, kReferenceHeight - kBannerHeight, kBannerWidth, kBannerHeight};
    case AdPosition::TopLeft: break;
  }
  return {0, 0, kBannerWidth, kBannerHeight};
}
}  // namespace

class LocalBanner : public BannerView, public std::enable_shared_from_this<LocalBanner> {
 public:
  enum class State { Idle, Loading, Shown, Failed, Destroyed };

  LocalBanner(std::string unit, AdSize size, AdPosition position, std::weak_ptr<LocalAds::Shared> shared)
      : BannerView(std::move(unit), size, position), shared_(std::move(shared)) {}
  // Dropping the last pointer takes the banner off the screen, provided its panel is still the
  // current one.
  ~LocalBanner() override { removePanel(); }

  void loadAd(const AdRequest&) override {
    auto s = shared_.lock();
    // A shown banner may load again. Its old panel stays up meanwhile, but clicked() ignores
    // presses until the new one is in place.
    if (!s || state_ == State::Destroyed || state_ == State::Loading) return;
    state_ = State::Loading;
    readyAt_ = s->world->time().realtimeSinceStartup + s->config.loadDelay;
    failing_ = s->config.bannerFailToLoad;
    failMessage_ = s->config.failMessage;
  }

  void destroy() override {
    removePanel();
    state_ = State::Destroyed;
  }

  void poll(double now) {
    if (state_ != State::Loading || now + 1e-9 < readyAt_) return;
    if (failing_) {
      state_ = State::Failed;
      raise("failed-to-load", [&] { if (auto f = onAdFailedToLoad) f(failMessage_); });
      return;
    }
    showPanel();
    state_ = State::Shown;
    raise("loaded", [&] { if (auto f = onAdLoaded) f(); });
  }

 private:
  void showPanel() {
    auto s = shared_.lock();
    if (!s) return;
    // One banner on screen: a newer one takes the place of the old.
    if (GameObject* old = s->bannerPanel.get()) s->world->destroy(old);
    World& w = *s->world;
    GameObject* root = uiObject(w, kBannerPanel, nullptr, bannerRect(position()));
    root->dontDestroyOnLoad();  // a banner stays over every screen until replaced
    root->addComponent<Canvas>()->sortOrder = 900;
    root->addComponent<Image>()->color = {0.97f, 0.97f, 0.92f, 0.95f};
    auto* button = root->addComponent<Button>();
    button->target = root;
    button->onClick = "visit";
    vec4 r = bannerRect(position());
    // The two lines fill the 50 high strip: the label runs from 4 to 22 and the body from 22 to
    // 46. Taking 12 off the width leaves a margin of 6 on either side.
    GameObject* label = uiObject(w, "Label", root, {r.x + 6, r.y + 4, r.z - 12, 18});
    addText(label, "Advertisement", 13);
    label->getComponent<Text>()->color = {0.35f, 0.35f, 0.35f, 1};
    GameObject* body = uiObject(w, "Body", root, {r.x + 6, r.y + 22, r.z - 12, 24});
    addText(body, "Marlowick test banner", 18);
    body->getComponent<Text>()->color = {0.1f, 0.1f, 0.1f, 1};
    auto* panel = root->addComponent<AdPanel>();
    // A strong pointer here would let the panel keep its banner alive, and the destructor that
    // removes the panel would not run.
    std::weak_ptr<LocalBanner> self = weak_from_this();
    panel->onVisit = [self] {
      if (auto b = self.lock()) b->clicked();
    };
    s->bannerPanel = root;
    s->bannerShown = this;
  }

  void removePanel() {
    auto s = shared_.lock();
    // A banner that has been replaced no longer owns the panel, so destroying it late must not
    // remove its successor.
    if (!s || s->bannerShown != this) return;
    if (GameObject* p = s->bannerPanel.get()) s->world->destroy(p);
    s->bannerPanel = nullptr;
    s->bannerShown = nullptr;
  }

  // A press on the banner opens the advertiser outside the game; coming back closes it.
  void clicked() {
    if (state_ != State::Shown) return;
    raise("opened", [&] { if (auto f = onAdOpened) f(); });
    raise("left-application", [&] { if (auto f = onAdLeftApplication) f(); });
    raise("closed", [&] { if (auto f = onAdClosed) f(); });
  }

  std::weak_ptr<LocalAds::Shared> shared_;
  State state_ = State::Idle;
  double readyAt_ = 0;
  bool failing_ = false;
  std::string failMessage_;
};

// The world is kept as a bare pointer and must outlive this system. The registry is shared by all
// worlds, hence the test before adding the class.
LocalAds::LocalAds(World& world, LocalAdsConfig config) : shared_(std::make_shared<Shared>()) {
  shared_->world = &world;
  shared_->config = std::move(config);
  // The panel's buttons call by name, which needs the class in the registry.
  if (!ClassRegistry::instance().find(AdPanel::kClassName)) ClassRegistry::instance().add<AdPanel>();
}

LocalAds::~LocalAds() = default;

LocalAdsConfig& LocalAds::config() { return shared_->config; }
const std::string& LocalAds::appId() const { return shared_->appId; }
GameObject* LocalAds::panel() const { return shared_->panel.get(); }

// Only records the id; loads do not wait for it.
void LocalAds::initialize(std::string_view appId) { shared_->appId = std::string(appId); }

std::shared_ptr<InterstitialAd> LocalAds::createInterstitial(std::string_view adUnitId) {
  // The ad must be owned by a shared_ptr, as weak_from_this() in makePanel() relies on it.
  auto ad = std::make_shared<LocalInterstitial>(std::string(adUnitId), shared_);
  shared_->ads.push_back(ad);
  return ad;
}

std::shared_ptr<BannerView> LocalAds::createBanner(std::string_view adUnitId, AdSize size, AdPosition position) {
  auto banner = std::make_shared<LocalBanner>(std::string(adUnitId), size, position, shared_);
  shared_->banners.push_back(banner);
  return banner;
}

GameObject* LocalAds::bannerPanel() const { return shared_->bannerPanel.get(); }

void LocalAds::beginFrame(World& world) {
  std::erase_if(shared_->ads, [](auto& w) { return w.expired(); });
  std::erase_if(shared_->banners, [](auto& w) { return w.expired(); });
  // A handler may request a new ad: work on a snapshot.
  auto ads = shared_->ads;
  auto banners = shared_->banners;
  const double now = world.time().realtimeSinceStartup;
  // The locked pointer keeps the ad alive through poll() even if its handler drops the app's last
  // reference. An ad created by a handler is first polled in the next frame.
  for (auto& weak : ads)
    if (auto ad = weak.lock()) ad->poll(now);
  for (auto& weak : banners)
    if (auto banner = weak.lock()) banner->poll(now);
}

LocalAds& installLocalAds(World& world, LocalAdsConfig config) {
  // The config of a repeated call is ignored; change the running one through config().
  if (auto* existing = world.system<LocalAds>()) return *existing;
  auto* ads = world.addSystem<LocalAds>(world, std::move(config));
  // Without this, sdk(), which asks for an AdSdk, would not find the system.
  world.exposeAs<AdSdk>(ads);
  return *ads;
}

}  // namespace mw::ads
