#include "frontend/AdNetwork.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "frontend/AdNetworkID_Android.h"
#include "frontend/AndroidPlugins.h"
#include "frontend/GameManager.h"
#include "frontend/PublisherSettings.h"

namespace mw {

std::string AdNetwork::EMAIL_SUBJECT{Publisher::kAppName};
std::string AdNetwork::EMAIL_ID{Publisher::kSupportEmail};

void AdNetwork::describe(ClassBuilder<AdNetwork>& c) {
  c.method("moreAppsLink", &AdNetwork::moreApps)
      .method("rateUsLink", &AdNetwork::rateUs)
      .method("SendFeedbackMail", &AdNetwork::feedback)
      .method("loadAdNetwork", &AdNetwork::load);
}

static std::string percentEncode(std::string_view text, std::string_view keep) {
  std::string out;
  for (unsigned char ch : text) {
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
        std::string_view("-_.~").find(static_cast<char>(ch)) != std::string_view::npos ||
        keep.find(static_cast<char>(ch)) != std::string_view::npos) {
      out += static_cast<char>(ch);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", ch);
      out += buf;
    }
  }
  return out;
}

std::string urlEncode(std::string_view text) { return percentEncode(text, ""); }

std::string AdNetwork::appDetailsUrl() {
  return std::string(Publisher::kStoreDetailsUrl) + "?id=" + urlEncode(AdNetworkID_Android::PACKAGE_NAME) + "&hl=en";
}

std::string AdNetwork::feedbackMailto() {
  const std::string body =
      "Package: " + AdNetworkID_Android::PACKAGE_NAME + "\nVersion: " + AdNetworkID_Android::EMAIL_VERSION + "\n";
  // The address is ours, but each part is still encoded so no field can add headers.
  return "mailto:" + percentEncode(EMAIL_ID, "@") + "?subject=" + urlEncode(EMAIL_SUBJECT) + "&body=" + urlEncode(body);
}

void AdNetwork::moreAppsLink() { Input::get().openURL(AdNetworkID_Android::MORE_APPS_URL); }

void AdNetwork::rateUsLink() { Input::get().openURL(appDetailsUrl()); }

void AdNetwork::SendFeedbackMail() {
  if (mw::world().platform() == kPlatformAndroid) {
    sendEmailThroughPlugin(EMAIL_SUBJECT, AdNetworkID_Android::PACKAGE_NAME, AdNetworkID_Android::EMAIL_VERSION, EMAIL_ID);
    return;
  }
  log("Feedback e-mail: no e-mail plug-in on this platform; opening a mailto: link to " + EMAIL_ID);
  Input::get().openURL(feedbackMailto());
}

void AdNetwork::loadAdNetwork() {
  if (settings().getInt(SettingsKeys::ad_flag) != 2 && mw::world().platform() == kPlatformAndroid)
    log("Adnetworks Initialized ");
}

}  // namespace mw
