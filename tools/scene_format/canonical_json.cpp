/*
 * Turns a parsed JSON document into text by one recursive walk. The public entry starts the walk
 * at depth 0 and adds the final newline; objects pass through the key ordering, and arrays are
 * tried on one line before being broken up. The output stream is the only state passed along.
 */
#include "tools/scene_format/canonical_json.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace scenefmt {
using json = nlohmann::json;

namespace {

// Keys that open an object, in this order; keys that hold its contents, last, in this order.
const std::vector<std::string> kFirst = {"scene",  "prefab", "object",   "name",     "type",  "tag",
                                         "layer",  "active", "enabled",  "position", "rotation", "scale",
                                         "transform"};
// A key's place in either list is its rank, so an edit here makes scene_format --check report
// files written in the old order.
const std::vector<std::string> kLast = {"components", "override", "children", "objects"};
constexpr std::size_t kLineWidth = 100;

// For example, "name" gives 3, "mass" 500 and "children" 1002.
int rankOf(const std::string& key) {
  if (auto it = std::find(kFirst.begin(), kFirst.end(), key); it != kFirst.end()) return int(it - kFirst.begin());
  if (auto it = std::find(kLast.begin(), kLast.end(), key); it != kLast.end())
    return 1000 + int(it - kLast.begin());
  return 500;  // the rest sit between, alphabetical
}

std::vector<std::string> orderedKeys(const json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    int ra = rankOf(a), rb = rankOf(b);
    // Ranks tie only at 500, where byte order decides: "Zoom" comes before "alpha".
    return ra != rb ? ra < rb : a < b;
  });
  return keys;
}

bool isFlat(const json& array) {
  return std::all_of(array.begin(), array.end(), [](const json& v) { return v.is_primitive(); });
}

// Starts at the current position and ends without a newline; the caller has already written the
// indent or key, and adds the comma.
void write(const json& value, int depth, std::ostringstream& out) {
  const std::string pad(std::size_t(depth + 1) * 2, ' ');
  const std::string closePad(std::size_t(depth) * 2, ' ');
  if (value.is_object()) {
    if (value.empty()) { out << "{}"; return; }
    out << "{\n";
    auto keys = orderedKeys(value);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      out << pad << json(keys[i]).dump() << ": ";
      write(value.at(keys[i]), depth + 1, out);
      out << (i + 1 < keys.size() ? ",\n" : "\n");
    }
    out << closePad << "}";
    return;
  }
  if (value.is_array()) {
    if (value.empty()) { out << "[]"; return; }
    if (isFlat(value)) {
      std::string line = "[";
      for (std::size_t i = 0; i < value.size(); ++i) line += (i ? ", " : "") + value[i].dump();
      line += "]";
      // Only pad and the array's own text are measured: at depth 1 pad is 4, leaving 96 bytes.
      if (line.size() + pad.size() <= kLineWidth) { out << line; return; }
    }
    out << "[\n";
    for (std::size_t i = 0; i < value.size(); ++i) {
      out << pad;
      write(value[i], depth + 1, out);
      out << (i + 1 < value.size() ? ",\n" : "\n");
    }
    out << closePad << "]";
    return;
  }
  out << value.dump();
}

}  // namespace

std::string canonical(const json& document) {
  std::ostringstream out;
  write(document, 0, out);
  out << "\n";
  return out.str();
}

}  // namespace scenefmt
