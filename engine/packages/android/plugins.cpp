/*
 * Turns exit-dialog and e-mail requests into bridge calls, and builds a mailto address as the
 * other way to send the same e-mail. Both plug-ins fetch an object through the static "instance"
 * and then call a method on it. The dialog keeps that object for later calls, while the e-mail
 * plug-in fetches it each time.
 */
#include "engine/packages/android/plugins.h"

#include <cstdio>

namespace mw {
namespace {

std::string percentEncode(const std::string& s, bool keepAt) {
  std::string out;
  // Unsigned, so a byte above 127 prints as two hex digits and fits the buffer; a newline becomes
  // %0A.
  for (unsigned char c : s) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '_' || c == '.' || c == '~' || (keepAt && c == '@');
    if (plain) {
      out += char(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

}  // namespace

void ExitDialogPlugin::createExitDialog() {
  auto& bridge = AndroidBridge::instance();
  if (!object_) object_ = bridge.callStatic(className_, "instance");
  if (object_) bridge.call(object_, "CreateExitDialog");
}

bool EmailPlugin::sendEmail(const std::string& subject, const std::string& packageName, const std::string& version,
                            const std::string& recipient) {
  auto& bridge = AndroidBridge::instance();
  AndroidObject plugin = bridge.callStatic(className_, "instance");
  if (plugin) bridge.call(plugin, "sendEmail", {subject, packageName, version, recipient});
  // The desktop bridge also returns a non-empty object, so the object alone does not show that a
  // plug-in was reached.
  return bridge.reachesAndroid() && plugin;
}

std::string mailtoLink(const std::string& subject, const std::string& packageName, const std::string& version,
                       const std::string& recipient) {
  std::string body = "Package: " + packageName + "\nVersion: " + version + "\n";
  return "mailto:" + percentEncode(recipient, true) + "?subject=" + percentEncode(subject, false) +
         "&body=" + percentEncode(body, false);
}

}  // namespace mw
