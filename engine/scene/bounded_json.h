#pragma once
// JSON read from files the game does not control (scenes, prefabs, input scripts): limits
// checked while parsing, so no value is too deep or too large to handle, and keys written
// twice are remembered instead of silently keeping the last.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace mw {

struct JsonLimits {
  int maxDepth = 100;             // arrays and objects inside one another
  std::size_t maxValues = 200000;  // every value counted, containers included
};

/// Keys written twice, by the object that holds them (object maps keep their address).
using DuplicateKeys = std::map<const nlohmann::json::object_t*, std::vector<std::string>>;

/// Parses `text` (comments allowed) into `out`. On failure `why` says what is wrong and,
/// for syntax, depth and range errors, where: "line L, column C".
bool parseBoundedJson(std::string_view text, nlohmann::json& out, DuplicateKeys& duplicates, std::string& why,
                      const JsonLimits& limits = {});

/// The keys of `j` written twice (empty if none or not an object).
const std::vector<std::string>& duplicatesOf(const DuplicateKeys& d, const nlohmann::json& j);

}  // namespace mw
