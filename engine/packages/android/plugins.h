#pragma once
// The game's two Android plug-ins, reached through the bridge. Their class names are
// settings of the front end, handed in here.
#include <string>

#include "engine/packages/android/android_bridge.h"

namespace mw {

/// The exit-confirmation dialog: the class's static "instance", then "CreateExitDialog" on it.
class ExitDialogPlugin {
 public:
  explicit ExitDialogPlugin(std::string className) : className_(std::move(className)) {}
  /// Gets the plug-in object (kept for later) and asks it to create its dialog.
  void createExitDialog();
  const AndroidObject& object() const { return object_; }

 private:
  std::string className_;
  AndroidObject object_;
};

/// The e-mail compose activity: "instance", then "sendEmail"(subject, package, version, recipient).
class EmailPlugin {
 public:
  explicit EmailPlugin(std::string className) : className_(std::move(className)) {}
  /// True when the e-mail went to a real plug-in (on Android); false when only logged.
  bool sendEmail(const std::string& subject, const std::string& packageName, const std::string& version,
                 const std::string& recipient);

 private:
  std::string className_;
};

/// The same e-mail as a mailto: address for systems without the plug-in. Every field is
/// percent-encoded, so text in them cannot add recipients or headers.
std::string mailtoLink(const std::string& subject, const std::string& packageName, const std::string& version,
                       const std::string& recipient);

}  // namespace mw
