#pragma once
// The one form every scene and prefab file is kept in: two-space indent, arrays of plain
// values on one line, keys in a fixed order (the ones that say what a thing is first, its
// contents last, the rest alphabetical). Shared by the formatter and the layout generators.
#include <string>

#include <nlohmann/json.hpp>

namespace scenefmt {

/// `document` as the text of its file, ending in a newline.
std::string canonical(const nlohmann::json& document);

}  // namespace scenefmt
