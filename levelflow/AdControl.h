#pragma once
// Requests and shows the interstitial advertisement and the banner (class-wide).
#include <memory>
#include <string>

#include "engine/packages/ads/ads.h"

namespace mw {

class AdControl {
 public:
  /// The current interstitial, or none. At most one exists at a time.
  static inline std::shared_ptr<ads::InterstitialAd> interstitial;

  /// Destroys the previous interstitial, then creates and loads a new one.
  static void RequestInterstitial();
  /// Shows the interstitial if it has loaded; otherwise logs that it is not ready.
  static void ShowInterstitial();

  static void HandleInterstitialLoaded();
  static void HandleInterstitialFailedToLoad(const std::string& message);
  static void HandleInterstitialOpened();
  static void HandleInterstitialClosed();
  static void HandleInterstitialLeftApplication();

  /// The current banner, or none. At most one exists at a time.
  static inline std::shared_ptr<ads::BannerView> bannerView;

  /// Destroys the previous banner, then creates a standard banner at the top-left and loads it.
  static void RequestBanner();

  static void HandleAdLoaded();
  static void HandleFailedToReceiveAd(const std::string& message);
  static void HandleAdOpened();
  static void HandleAdClosed();
  static void HandleAdLeftApplication();
};

}  // namespace mw
