#pragma once
// The advertising SDK as the game sees it: interstitials that load, show once and raise
// five events. A phone build puts the real SDK behind this; the desktop and the tests use
// the local stand-in of local_ads.h.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_system.h"

namespace mw::ads {

/// What a load asks for. The default request is what the game sends.
struct AdRequest {
  std::vector<std::string> keywords;
  class Builder;
};

class AdRequest::Builder {
 public:
  Builder& addKeyword(std::string k) { request_.keywords.push_back(std::move(k)); return *this; }
  AdRequest build() const { return request_; }

 private:
  AdRequest request_;
};

/// The five events every advertisement raises. A real SDK may raise them from another
/// thread, so handlers should only log.
struct AdEvents {
  std::function<void()> onAdLoaded;
  std::function<void(const std::string& message)> onAdFailedToLoad;
  std::function<void()> onAdOpened;
  std::function<void()> onAdClosed;
  std::function<void()> onAdLeftApplication;
};

/// One full-screen advertisement. Single use: once shown it is never loaded again.
class InterstitialAd : public AdEvents {
 public:
  explicit InterstitialAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
  virtual ~InterstitialAd() = default;
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  virtual void loadAd(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  /// Shows it when loaded; otherwise does nothing.
  virtual void show() = 0;
  /// Releases it; a destroyed ad raises no further events.
  virtual void destroy() = 0;

  const std::string& adUnitId() const { return adUnitId_; }

 private:
  std::string adUnitId_;
};

/// Banner sizes; the standard banner is 320 x 50.
enum class AdSize { Banner };
/// Where a banner sits on the screen.
enum class AdPosition { TopLeft, Top, Bottom };

/// A banner view: shown by itself once loaded, until destroyed.
class BannerView : public AdEvents {
 public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position)
      : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}
  virtual ~BannerView() = default;
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  virtual void loadAd(const AdRequest& request) = 0;
  /// Takes the banner off the screen for good; a destroyed banner raises no further events.
  virtual void destroy() = 0;

  const std::string& adUnitId() const { return adUnitId_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

 private:
  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
};

/// The SDK: an engine system so that it lives and dies with its world.
class AdSdk : public EngineSystem {
 public:
  SystemSlot slot() const override { return SystemSlot::Ads; }
  virtual void initialize(std::string_view appId) = 0;
  virtual std::shared_ptr<InterstitialAd> createInterstitial(std::string_view adUnitId) = 0;
  /// A banner view, or nullptr where the SDK has no banners.
  virtual std::shared_ptr<BannerView> createBanner(std::string_view adUnitId, AdSize size, AdPosition position) {
    (void)adUnitId, (void)size, (void)position;
    return nullptr;
  }
};

/// The SDK of the current world, or nullptr when none is installed.
AdSdk* sdk();

}  // namespace mw::ads
