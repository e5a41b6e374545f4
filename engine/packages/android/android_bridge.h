#pragma once
// The bridge to Android plug-in classes: static calls by class and method name with string
// arguments. On Android it goes through JNI (jni_bridge.cpp); elsewhere every call is one
// clear log line and nothing else happens.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

/// A plug-in object handed back by a static call (empty when the call gave nothing).
struct AndroidObject {
  std::string className;
  long long handle = 0;
  explicit operator bool() const { return handle != 0; }
};

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;
  /// Calls the static `method` of `className` ("org.example.Plugin") with string arguments;
  /// returns the object it gives back, if any.
  virtual AndroidObject callStatic(std::string_view className, std::string_view method,
                                   const std::vector<std::string>& args = {}) = 0;
  /// Calls `method` on an object that a static call returned.
  virtual void call(const AndroidObject& object, std::string_view method,
                    const std::vector<std::string>& args = {}) = 0;
  /// False for the desktop stand-in: the call only reached the log.
  virtual bool reachesAndroid() const = 0;

  /// The bridge of this build (JNI on Android, the logging stand-in elsewhere).
  static AndroidBridge& instance();
  /// Replaces the bridge (tests); nullptr restores the build's own.
  static void set(std::unique_ptr<AndroidBridge> bridge);
};

/// The desktop stand-in: "Android bridge: <class>.<method>(<args>)" per call.
class DesktopAndroidBridge : public AndroidBridge {
 public:
  AndroidObject callStatic(std::string_view className, std::string_view method,
                           const std::vector<std::string>& args = {}) override;
  void call(const AndroidObject& object, std::string_view method, const std::vector<std::string>& args = {}) override;
  bool reachesAndroid() const override { return false; }

 private:
  long long nextHandle_ = 1;
};

#if defined(__ANDROID__)
/// The real bridge (jni_bridge.cpp): the plug-in classes are loaded by the activity's class loader.
std::unique_ptr<AndroidBridge> makeJniAndroidBridge();
#endif

}  // namespace mw
