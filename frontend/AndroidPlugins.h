#pragma once
// The two Android plug-ins of the front end, reached through the Android bridge.
#include <string>

namespace mw {

/// On Android: the exit-dialog plug-in's "instance", then "CreateExitDialog" on it.
/// Elsewhere nothing (the plug-in is Android only).
void createExitDialog();

/// The e-mail plug-in's "instance", then "sendEmail"(subject, package, version, recipient).
void sendEmailThroughPlugin(const std::string& subject, const std::string& packageName,
                            const std::string& version, const std::string& recipient);

}  // namespace mw
