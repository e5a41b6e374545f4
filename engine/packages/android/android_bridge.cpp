#include "engine/packages/android/android_bridge.h"

#include "engine/core/log.h"

namespace mw {
namespace {

std::unique_ptr<AndroidBridge>& slot() {
  static std::unique_ptr<AndroidBridge> bridge;
  return bridge;
}

std::string joinArgs(const std::vector<std::string>& args) {
  std::string s;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) s += ", ";
    s += '"' + args[i] + '"';
  }
  return s;
}

}  // namespace

AndroidBridge& AndroidBridge::instance() {
  auto& b = slot();
  if (!b) {
#if defined(__ANDROID__)
    b = makeJniAndroidBridge();
#else
    b = std::make_unique<DesktopAndroidBridge>();
#endif
  }
  return *b;
}

// Destroys the bridge held before, so a reference taken from instance() earlier must not be used
// after this call.
void AndroidBridge::set(std::unique_ptr<AndroidBridge> bridge) { slot() = std::move(bridge); }

AndroidObject DesktopAndroidBridge::callStatic(std::string_view className, std::string_view method,
                                               const std::vector<std::string>& args) {
  log("Android bridge: " + std::string(className) + "." + std::string(method) + "(" + joinArgs(args) +
      ") (not on Android: nothing called)");
  // Hand back a stand-in object so the caller's next step is logged as well.
  return AndroidObject{std::string(className), nextHandle_++};
}

void DesktopAndroidBridge::call(const AndroidObject& object, std::string_view method,
                                const std::vector<std::string>& args) {
  log("Android bridge: " + (object ? object.className : std::string("<no object>")) + "#" + std::string(method) +
      "(" + joinArgs(args) + ") (not on Android: nothing called)");
}

}  // namespace mw
