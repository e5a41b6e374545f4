#pragma once
// The publisher's identifiers and texts for advertising, store links and feedback mail.
#include <string>

namespace mw {

/// Class-wide publisher settings (their values come from PublisherSettings.h).
class AdNetworkID_Android {
 public:
  static const std::string bannerAdUnitId;
  static const std::string interstitialAdUnitId;
  static const std::string appId;
  static const std::string PACKAGE_NAME;
  static const std::string APP_NAME;
  static const std::string MORE_APPS_URL;
  static const std::string EMAIL_VERSION;
  static const std::string EMAIL_SUBJECT;
  static const std::string EMAIL_ID;
};

}  // namespace mw
