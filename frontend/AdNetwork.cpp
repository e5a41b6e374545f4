/*
 * Opens store pages and sends feedback mail, choosing the mail route by platform. The address
 * builders assemble their strings on each call from publisher constants and the static e-mail
 * fields, and the actions hand the results to openURL or to the Android e-mail plug-in.
 */
#include "frontend/AdNetwork.h"

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/packages/android/plugins.h"
#include "levelflow/AdNetworkID_Android.h"
#include "levelflow/SettingsKeys.h"
#include "levelflow/PublisherSettings.h"

namespace mw {

std::string AdNetwork::EMAIL_SUBJECT{Publisher::kAppName};
std::string AdNetwork::EMAIL_ID{Publisher::kSupportEmail};

void AdNetwork::describe(ClassBuilder<AdNetwork>& c) {
  c.classState(&AdNetwork::EMAIL_SUBJECT, std::string(Publisher::kAppName))
      .classState(&AdNetwork::EMAIL_ID, std::string(Publisher::kSupportEmail))
      .method("moreAppsLink", &AdNetwork::moreAppsLink)
      .method("rateUsLink", &AdNetwork::rateUsLink)
      .method("SendFeedbackMail", &AdNetwork::SendFeedbackMail)
      .method("loadAdNetwork", &AdNetwork::loadAdNetwork);
}

std::string AdNetwork::appDetailsUrl() {
  return std::string(Publisher::kStoreDetailsUrl) + "?id=" + AdNetworkID_Android::PACKAGE_NAME + "&hl=en";
}

// Reads EMAIL_SUBJECT and EMAIL_ID at call time, so a change to either reaches the link as well as
// the plug-in.
std::string AdNetwork::feedbackMailto() {
  return mailtoLink(EMAIL_SUBJECT, AdNetworkID_Android::PACKAGE_NAME, AdNetworkID_Android::EMAIL_VERSION, EMAIL_ID);
}

void AdNetwork::moreAppsLink() { Input::get().openURL(AdNetworkID_Android::MORE_APPS_URL); }

void AdNetwork::rateUsLink() { Input::get().openURL(appDetailsUrl()); }

void AdNetwork::SendFeedbackMail() {
  if (mw::world().platform() == kPlatformAndroid) {
    EmailPlugin(std::string(Publisher::kEmailPluginClass))
        .sendEmail(EMAIL_SUBJECT, AdNetworkID_Android::PACKAGE_NAME, AdNetworkID_Android::EMAIL_VERSION, EMAIL_ID);
    // Without this return Android would open the mailto: link on top of the plug-in's mail.
    return;
  }
  log("Feedback e-mail: no e-mail plug-in on this platform; opening a mailto: link to " + EMAIL_ID);
  Input::get().openURL(feedbackMailto());
}

void AdNetwork::loadAdNetwork() {
  // The log line is the whole effect. A flag of 2 silences it; other values let it through on
  // Android.
  if (settings().getInt(SettingsKeys::ad_flag) != 2 && mw::world().platform() == kPlatformAndroid)
    log("Adnetworks Initialized ");
}

}  // namespace mw
