#pragma once
// An Android bridge that records every call, for the plug-in tests.
#include <string>
#include <vector>

#include "engine/packages/android/android_bridge.h"

namespace mw::test {

struct BridgeCall {
  std::string target;  // class name for static calls, "object" otherwise
  std::string method;
  std::vector<std::string> args;
  bool operator==(const BridgeCall&) const = default;
};

class RecordingBridge : public AndroidBridge {
 public:
  explicit RecordingBridge(std::vector<BridgeCall>& calls) : calls_(calls) {}
  AndroidObject callStatic(std::string_view className, std::string_view method,
                           const std::vector<std::string>& args) override {
    calls_.push_back({std::string(className), std::string(method), args});
    return {std::string(className), 42};
  }
  void call(const AndroidObject&, std::string_view method, const std::vector<std::string>& args) override {
    calls_.push_back({"object", std::string(method), args});
  }
  bool reachesAndroid() const override { return true; }

 private:
  std::vector<BridgeCall>& calls_;
};

/// Installs a recording bridge for the scope.
struct RecordBridge {
  RecordBridge() { AndroidBridge::set(std::make_unique<RecordingBridge>(calls)); }
  ~RecordBridge() { AndroidBridge::set(nullptr); }
  std::vector<BridgeCall> calls;
};

}  // namespace mw::test
