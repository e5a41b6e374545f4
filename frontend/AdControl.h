#pragma once
// Requests and shows the interstitial advertisement (class-wide).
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
};

}  // namespace mw
