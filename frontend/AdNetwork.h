#pragma once
// Store links and the feedback e-mail.
#include <string>

#include "engine/core/class_registry.h"

namespace mw {

class AdNetwork : public Behaviour {
  MW_CLASS(AdNetwork)
 public:
  static void describe(ClassBuilder<AdNetwork>& c);

  static std::string EMAIL_SUBJECT;  // the game's name
  static std::string EMAIL_ID;       // the support address

  /// Opens the store page of the publisher's apps.
  static void moreAppsLink();
  /// Opens the store's page of this game.
  static void rateUsLink();
  /// Sends the feedback e-mail: the plug-in on Android, a mailto: link elsewhere.
  static void SendFeedbackMail();
  /// Logs the advertising start-up line on Android unless "ad_flag" is 2.
  static void loadAdNetwork();

  /// The store's app-details address for the game's package.
  static std::string appDetailsUrl();
  /// mailto: link with the same four fields the plug-in gets.
  static std::string feedbackMailto();
};

}  // namespace mw
