// Writes scene and prefab files in the one canonical form the repository keeps: two-space
// indent, arrays of plain values on one line, keys in a fixed order (the ones that say what
// a thing is first, its contents last, the rest alphabetical). The loader does not care about
// the form; people reading diffs and the repetition check do.
//
//   scene_format FILE|DIR...          rewrite in place
//   scene_format --check FILE|DIR...  list the files that are not canonical, exit 1 if any
#include <nlohmann/json.hpp>

#include "tools/scene_format/canonical_json.h"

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
    std::string wanted = scenefmt::canonical(document);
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
