// Feeds arbitrary bytes to the settings-file parser: it must never crash, and whatever it
// accepts must survive a write and a read unchanged.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::map<std::string, int, std::less<>> values;
  std::string error;
  if (!mw::parseSettings(text, values, error)) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  std::map<std::string, int, std::less<>> back;
  if (!mw::parseSettings(mw::formatSettings(values), back, error) || back != values) __builtin_trap();
  return 0;
}
