#include "frontend/AdNetworkID_Android.h"

namespace mw {

// Our own publisher values. Defined in this order in this one file, so EMAIL_SUBJECT can
// be built from APP_NAME.
const std::string AdNetworkID_Android::bannerAdUnitId = "marlowick-banner-main-menu";
const std::string AdNetworkID_Android::interstitialAdUnitId = "marlowick-interstitial-level-end";
const std::string AdNetworkID_Android::appId = "marlowick-app";
const std::string AdNetworkID_Android::PACKAGE_NAME = "org.marlowick.game";
const std::string AdNetworkID_Android::APP_NAME = "Marlowick";
const std::string AdNetworkID_Android::MORE_APPS_URL = "https://marlowick.example/more-games";
const std::string AdNetworkID_Android::EMAIL_VERSION = "1 , 1.0";
const std::string AdNetworkID_Android::EMAIL_SUBJECT = "Issues with" + AdNetworkID_Android::APP_NAME;
const std::string AdNetworkID_Android::EMAIL_ID = "support@marlowick.example";

}  // namespace mw
