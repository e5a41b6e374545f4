/*
 * Writes the two plug-in calls, with their class names and arguments, to the log. The exit dialog
 * checks the platform itself; the e-mail call logs on every platform, so choosing when to use it
 * is the caller's job.
 */
#include "frontend/AndroidPlugins.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "frontend/PublisherSettings.h"

namespace mw {

void createExitDialog() {
  if (world().platform() != kPlatformAndroid) return;
  log("Android bridge: " + std::string(Publisher::kExitDialogPluginClass) + ".instance().CreateExitDialog()");
}

void sendEmailThroughPlugin(const std::string& subject, const std::string& packageName, const std::string& version,
                            const std::string& recipient) {
  log("Android bridge: " + std::string(Publisher::kEmailPluginClass) + ".instance().sendEmail(" + subject + ", " +
      packageName + ", " + version + ", " + recipient + ")");
}

}  // namespace mw
