/*
 * Keeps one interstitial and one banner in class-wide shared pointers and replaces them on
 * request. A request destroys the old advertisement, asks the SDK for a new one, attaches the
 * handlers and then starts loading. ShowInterstitial() works with whatever the last request left,
 * so the request must come early enough for loading to finish. The handlers only log; readiness is
 * asked of the advertisement itself through isLoaded().
 */
#include "levelflow/AdControl.h"

#include <exception>

#include "engine/core/log.h"
#include "levelflow/AdNetworkID_Android.h"

namespace mw {

// Advertising must never break a level: an SDK error leaves no interstitial, and showing
// then only says it is not ready.

void AdControl::RequestInterstitial() {
  try {
    if (interstitial) {
      // Moving it to a local empties the member before destroy() runs, and keeps the object alive
      // until that call returns. If destroy() throws, no old advertisement is left behind in the
      // member.
      auto previous = std::move(interstitial);
      interstitial.reset();
      previous->destroy();
    }
    ads::AdSdk* sdk = ads::sdk();
    if (!sdk) return;  // no advertising in this build
    auto ad = sdk->createInterstitial(AdNetworkID_Android::interstitialAdUnitId);
    if (!ad) return;
    interstitial = ad;
    // The handlers are attached before loadAd(), so an event raised during loading already finds
    // them in place.
    ad->onAdLoaded = &AdControl::HandleInterstitialLoaded;
    ad->onAdFailedToLoad = &AdControl::HandleInterstitialFailedToLoad;
    ad->onAdOpened = &AdControl::HandleInterstitialOpened;
    ad->onAdClosed = &AdControl::HandleInterstitialClosed;
    ad->onAdLeftApplication = &AdControl::HandleInterstitialLeftApplication;
    ad->loadAd(ads::AdRequest::Builder().build());
  } catch (const std::exception& e) {
    // Drops an advertisement whose setup broke off half way, so ShowInterstitial() finds none
    // instead of a partly prepared one.
    interstitial.reset();
    log(std::string("Interstitial request failed: ") + e.what());
  }
}

void AdControl::ShowInterstitial() {
  // Declared outside the try so it can be read after the catch. If isLoaded() throws, it stays
  // false and both messages are logged; if show() throws, it is already true and only the failure
  // is logged.
  bool loaded = false;
  try {
    loaded = interstitial && interstitial->isLoaded();
    if (loaded) interstitial->show();
  } catch (const std::exception& e) {
    log(std::string("Interstitial show failed: ") + e.what());
  }
  if (!loaded) log("Interstitial is not ready yet");
}

void AdControl::HandleInterstitialLoaded() { log("HandleInterstitialLoaded event received"); }

void AdControl::HandleInterstitialFailedToLoad(const std::string& message) {
  log("HandleInterstitialFailedToLoad event received with message: " + message);
}

void AdControl::HandleInterstitialOpened() { log("HandleInterstitialOpened event received"); }
void AdControl::HandleInterstitialClosed() { log("HandleInterstitialClosed event received"); }
void AdControl::HandleInterstitialLeftApplication() { log("HandleInterstitialLeftApplication event received"); }

// Follows the same steps as RequestInterstitial(), but this class has no separate show call for
// the banner.
void AdControl::RequestBanner() {
  try {
    if (bannerView) {
      auto previous = std::move(bannerView);
      bannerView.reset();
      previous->destroy();
    }
    ads::AdSdk* sdk = ads::sdk();
    if (!sdk) return;  // no advertising in this build
    auto banner = sdk->createBanner(AdNetworkID_Android::bannerAdUnitId, ads::AdSize::Banner, ads::AdPosition::TopLeft);
    if (!banner) return;
    bannerView = banner;
    banner->onAdLoaded = &AdControl::HandleAdLoaded;
    banner->onAdFailedToLoad = &AdControl::HandleFailedToReceiveAd;
    banner->onAdOpened = &AdControl::HandleAdOpened;
    banner->onAdClosed = &AdControl::HandleAdClosed;
    banner->onAdLeftApplication = &AdControl::HandleAdLeftApplication;
    banner->loadAd(ads::AdRequest::Builder().build());
  } catch (const std::exception& e) {
    // Leaves the member empty after a failure, so the next request skips the destroy step and
    // starts afresh.
    bannerView.reset();
    log(std::string("Banner request failed: ") + e.what());
  }
}

void AdControl::HandleAdLoaded() { log("HandleAdLoaded event received"); }

void AdControl::HandleFailedToReceiveAd(const std::string& message) {
  log("HandleFailedToReceiveAd event received with message: " + message);
}

void AdControl::HandleAdOpened() { log("HandleAdOpened event received"); }
void AdControl::HandleAdClosed() { log("HandleAdClosed event received"); }
void AdControl::HandleAdLeftApplication() { log("HandleAdLeftApplication event received"); }

}  // namespace mw
