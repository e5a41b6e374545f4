// File text, JSON with positions, names and the one-line error messages.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/scene/scene_internal.h"

namespace mw {

namespace scenefile {
namespace fs = std::filesystem;

std::string qt(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The names carry their article because they are put after "got " in messages.
const char* typeName(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return "something else";
  }
}

bool readText(const fs::path& p, std::string& out, std::string& why) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) { why = "file not found"; return false; }
  // The size is checked before reading so that an oversized file is not pulled into memory.
  auto size = fs::file_size(p, ec);
  if (ec || size > kMaxFileBytes) { why = "file unreadable or too large"; return false; }
  std::ifstream in(p, std::ios::binary);
  if (!in) { why = "cannot open file"; return false; }
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// A label such as "scenes/prefabs/vehicles/roller.json" for messages.
std::string labelFor(const fs::path& scenesDir, const fs::path& file) {
  std::error_code ec;
  fs::path rel = fs::relative(file, scenesDir, ec);
  std::string top = scenesDir.filename().string();
  // With a trailing slash the last path part is empty, so "data/scenes/" takes its name from the
  // parent path: prefabs/a.json below it becomes "scenes/prefabs/a.json".
  if (top.empty()) top = scenesDir.parent_path().filename().string();
  // A file outside scenesDir, or one with no relative path, keeps the path it was given.
  if (ec || rel.empty() || *rel.begin() == "..") return file.string();
  return (fs::path(top) / rel).generic_string();
}

// For callers that do not report repeated keys; the Doc overload keeps them for reportDuplicates.
bool parseJson(std::string_view text, json& out, std::string& why) {
  DuplicateKeys unused;
  return parseBoundedJson(text, out, unused, why);
}

bool parseJson(std::string_view text, Doc& doc, std::string& why) {
  return parseBoundedJson(text, doc.root, doc.duplicates, why);
}

std::string joinErrors(const std::vector<SceneError>& errors) {
  std::string out;
  for (auto& e : errors) {
    if (!out.empty()) out += "\n";
    out += e.message();
  }
  if (errors.size() >= kMaxErrors) out += "\n(further errors not shown)";
  return out;
}

}  // namespace scenefile

using scenefile::qt;

// Empty parts are left out with their separators. A full message reads: scenes/level4.json: object
// "A/B": transform.position: reason.
std::string SceneError::message() const {
  std::string m = file.empty() ? std::string("(scene)") : file;
  if (!object.empty()) m += ": object " + qt(object);
  if (!field.empty()) m += ": " + field;
  m += ": " + reason;
  return m;
}

// Splits at '/' and tests each segment: "vehicles/roller" passes, while "a//b" fails on its empty
// segment and "../a" on its first. Backslashes and colons are not in the accepted set, so Windows
// separators and drive letters are refused as well. Dots inside a longer segment, as in "a..b",
// are allowed.
bool isSafeRelativeName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name.front() == '/' || name.back() == '/') return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t slash = name.find('/', start);
    std::string_view seg = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    for (char c : seg) {
      bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                c == '.' || c == ' ';
      if (!ok) return false;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

}  // namespace mw
