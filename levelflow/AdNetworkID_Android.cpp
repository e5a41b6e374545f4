/*
 * Defines the publisher strings as std::string copies of the Publisher constants. They are built
 * during static initialisation, so another file's static initialiser must not count on them being
 * ready.
 */
#include "levelflow/AdNetworkID_Android.h"

#include "levelflow/PublisherSettings.h"

namespace mw {

// The values themselves live in PublisherSettings.h, the one place to change them.
const std::string AdNetworkID_Android::bannerAdUnitId{Publisher::kBannerAdUnit};
const std::string AdNetworkID_Android::interstitialAdUnitId{Publisher::kInterstitialAdUnit};
const std::string AdNetworkID_Android::appId{Publisher::kAppId};
const std::string AdNetworkID_Android::PACKAGE_NAME{Publisher::kPackageName};
const std::string AdNetworkID_Android::APP_NAME{Publisher::kAppName};
const std::string AdNetworkID_Android::MORE_APPS_URL{Publisher::kMoreAppsUrl};
const std::string AdNetworkID_Android::EMAIL_VERSION{Publisher::kEmailVersion};
// The explicit std::string gives the + an operand that can join text to the literal.
const std::string AdNetworkID_Android::EMAIL_SUBJECT = "Issues with" + std::string(Publisher::kAppName);
const std::string AdNetworkID_Android::EMAIL_ID{Publisher::kSupportEmail};

}  // namespace mw
