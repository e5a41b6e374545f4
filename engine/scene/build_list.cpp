// scenes/build_list.json: every scene's index, name and file, checked before it is used.
#include <set>

#include "engine/scene/scene_internal.h"

namespace mw {
namespace fs = std::filesystem;
using scenefile::json;
using scenefile::parseJson;
using scenefile::qt;
using scenefile::readText;

// Stops at the first bad entry, with an error naming the file and the entry's position counted
// from 0. The caller's list is replaced only when every entry has passed. Entries keep the order
// of the file, and indices may have gaps.
bool SceneLoader::readBuildList(const fs::path& file, std::vector<SceneEntry>& out, std::string& error) {
  std::string text, why;
  std::string label = file.generic_string();
  if (!readText(file, text, why)) { error = label + ": " + why; return false; }
  json j;
  if (!parseJson(text, j, why)) { error = label + ": " + why; return false; }
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
    error = label + ": expected { \"scenes\": [ { \"index\", \"name\", \"file\" }, ... ] }";
    return false;
  }
  std::vector<SceneEntry> list;
  std::set<int> indices;
  std::set<std::string> names;
  const json& arr = j["scenes"];
  for (std::size_t i = 0; i < arr.size(); ++i) {
    const json& e = arr[i];
    std::string where = label + ": scenes[" + std::to_string(i) + "]: ";
    if (!e.is_object() || !e.contains("index") || !e["index"].is_number_integer() || !e.contains("name") ||
        !e["name"].is_string() || !e.contains("file") || !e["file"].is_string()) {
      error = where + "expected { \"index\": int, \"name\": string, \"file\": string }";
      return false;
    }
    SceneEntry s;
    // Read wide and range-checked before narrowing, since 4294967299 could otherwise turn into
    // index 3.
    long long idx = e["index"].get<long long>();
    if (idx < 0 || idx > 100000) { error = where + "index out of range"; return false; }
    s.index = static_cast<int>(idx);
    s.name = e["name"].get<std::string>();
    s.file = e["file"].get<std::string>();
    if (!isSafeRelativeName(s.file)) { error = where + "file " + qt(s.file) + " is not a plain relative name"; return false; }
    // The insert both tests and records the name. Comparison is exact, so "Menu" and "menu" are
    // two names.
    if (s.name.empty() || !names.insert(s.name).second) { error = where + "name empty or repeated"; return false; }
    // Unique indices and names mean that either one picks out a single scene.
    if (!indices.insert(s.index).second) { error = where + "index repeated"; return false; }
    list.push_back(std::move(s));
  }
  out = std::move(list);
  return true;
}

}  // namespace mw
