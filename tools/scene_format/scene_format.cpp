// Writes scene and prefab files in the one canonical form the repository keeps: two-space
// indent, arrays of plain values on one line, keys in a fixed order (the ones that say what
// a thing is first, its contents last, the rest alphabetical). The loader does not care about
// the form; people reading diffs and the repetition check do.
//
//   scene_format FILE|DIR...          rewrite in place
//   scene_format --check FILE|DIR...  list the files that are not canonical, exit 1 if any
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Keys that open an object, in this order; keys that hold its contents, last, in this order.
const std::vector<std::string> kFirst = {"scene",  "prefab", "object",   "name",     "type",  "tag",
                                         "layer",  "active", "enabled",  "position", "rotation", "scale",
                                         "transform"};
const std::vector<std::string> kLast = {"components", "override", "children", "objects"};
constexpr std::size_t kLineWidth = 100;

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
    return ra != rb ? ra < rb : a < b;
  });
  return keys;
}

bool isFlat(const json& array) {
  return std::all_of(array.begin(), array.end(), [](const json& v) { return v.is_primitive(); });
}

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

std::string canonical(const json& document) {
  std::ostringstream out;
  write(document, 0, out);
  out << "\n";
  return out.str();
}

json parseRefusingDuplicates(const std::string& text, std::string& duplicate) {
  std::vector<std::vector<std::string>> open;  // the keys seen in each open object
  auto watch = [&](int, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::object_start) open.emplace_back();
    else if (event == json::parse_event_t::object_end && !open.empty()) open.pop_back();
    else if (event == json::parse_event_t::key && !open.empty()) {
      auto key = parsed.get<std::string>();
      auto& keys = open.back();
      if (std::find(keys.begin(), keys.end(), key) != keys.end() && duplicate.empty()) duplicate = key;
      keys.push_back(key);
    }
    return true;
  };
  return json::parse(text, watch, false);
}

bool readFile(const fs::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return bool(in) || in.eof();
}

void collect(const fs::path& path, std::vector<fs::path>& files) {
  if (fs::is_directory(path)) {
    for (const auto& entry : fs::recursive_directory_iterator(path))
      if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  } else {
    files.push_back(path);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--check") check = true;
    else collect(arg, files);
  }
  if (files.empty()) {
    std::cerr << "usage: scene_format [--check] FILE|DIR...\n";
    return 2;
  }
  std::sort(files.begin(), files.end());
  int bad = 0;
  for (const auto& file : files) {
    std::string text;
    if (!readFile(file, text)) {
      std::cerr << file.string() << ": cannot be read\n";
      ++bad;
      continue;
    }
    std::string duplicate;
    json document = parseRefusingDuplicates(text, duplicate);
    if (document.is_discarded() || !duplicate.empty()) {
      // A rewrite would keep one of two equal keys and lose the other without a word.
      std::cerr << file.string() << ": "
                << (duplicate.empty() ? "not valid JSON" : "key \"" + duplicate + "\" appears twice in one object")
                << "\n";
      ++bad;
      continue;
    }
    std::string wanted = canonical(document);
    if (wanted == text) continue;
    if (check) {
      std::cerr << file.string() << ": not in the canonical form (rewrite it with scene_format)\n";
      ++bad;
    } else {
      std::ofstream(file, std::ios::binary | std::ios::trunc) << wanted;
      std::cout << "formatted " << file.string() << "\n";
    }
  }
  return bad ? 1 : 0;
}
