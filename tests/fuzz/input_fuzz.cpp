// Feeds arbitrary bytes to the scripted-input reader: it must never crash, and a refusal
// always says why.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/scripted_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<mw::ScriptedInput> script;
  std::string error;
  if (!mw::parseInputScript(text, script, error) && error.empty()) __builtin_trap();
  return 0;
}
