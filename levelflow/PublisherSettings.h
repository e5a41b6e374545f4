#pragma once
// The publisher's settings in one place: ad units, app identity, store and support
// addresses, plug-in classes. Placeholders until a publisher account exists; change them
// here and nowhere else.
#include <string_view>

namespace mw::Publisher {

inline constexpr std::string_view kBannerAdUnit = "marlowick-banner-placeholder";
inline constexpr std::string_view kInterstitialAdUnit = "marlowick-interstitial-placeholder";
inline constexpr std::string_view kAppId = "marlowick-app-placeholder";

inline constexpr std::string_view kPackageName = "org.marlowick.game";
inline constexpr std::string_view kAppName = "Marlowick";
inline constexpr std::string_view kEmailVersion = "1 , 1.0";
inline constexpr std::string_view kSupportEmail = "support@marlowick.example";

/// The store page that lists the publisher's apps.
inline constexpr std::string_view kMoreAppsUrl = "https://store.marlowick.example/developer?id=Marlowick";
/// The store's app-details address; the query keys id and hl are appended.
inline constexpr std::string_view kStoreDetailsUrl = "https://store.marlowick.example/details";

/// Android plug-in classes reached through the bridge.
inline constexpr std::string_view kExitDialogPluginClass = "org.marlowick.plugins.ExitDialog";
inline constexpr std::string_view kEmailPluginClass = "org.marlowick.plugins.EmailComposer";

}  // namespace mw::Publisher
