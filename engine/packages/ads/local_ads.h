#pragma once
// The local advertising stand-in: no network. An interstitial "loads" after a short delay
// of real time (or fails, for tests), and shows as a full-screen UI panel labelled as an
// advertisement that the player closes.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/packages/ads/ads.h"

namespace mw::ads {

struct LocalAdsConfig {
  float loadDelay = 1.0f;  // real seconds from a load to its loaded (or failed) event
  bool failToLoad = false;  // every load fails with failMessage
  std::string failMessage = "No fill";
  bool bannerFailToLoad = false;  // every banner load fails with failMessage
};

/// The root of a shown advertisement; its buttons call these by name.
class AdPanel : public Component {
  MW_CLASS(AdPanel)
 public:
  static void describe(ClassBuilder<AdPanel>& c);
  bool wantsFrameCalls() const override { return false; }

  /// The player closes the advertisement.
  void close();
  /// The player follows the advertisement out of the game (no network: nothing opens).
  void visit();

  std::function<void()> onClose;
  std::function<void()> onVisit;
};

class LocalAds : public AdSdk {
 public:
  explicit LocalAds(World& world, LocalAdsConfig config = {});
  ~LocalAds() override;

  /// Applies to loads started after the change.
  LocalAdsConfig& config();

  void initialize(std::string_view appId) override;
  std::shared_ptr<InterstitialAd> createInterstitial(std::string_view adUnitId) override;
  /// A banner that shows at its position once loaded; a newer banner on screen replaces it.
  std::shared_ptr<BannerView> createBanner(std::string_view adUnitId, AdSize size, AdPosition position) override;
  /// Finishes the loads that are due (real time, so a paused game still gets its ad).
  void beginFrame(World& world) override;

  const std::string& appId() const;
  /// The panel of the advertisement on screen, or nullptr.
  GameObject* panel() const;
  /// The banner on screen, or nullptr.
  GameObject* bannerPanel() const;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

/// Adds the local stand-in to `world` as its advertising SDK (once; a second call returns the first).
LocalAds& installLocalAds(World& world, LocalAdsConfig config = {});

/// Path of the panel's close button, for scripted presses.
inline constexpr const char* kAdPanelCloseButton = "Advertisement/Close";
/// Name of the banner's root object; a press on it opens the advertiser.
inline constexpr const char* kBannerPanel = "Banner";

}  // namespace mw::ads
