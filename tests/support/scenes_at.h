#pragma once
// A scenes folder in a temporary directory, for tests whose behaviour reads the level number:
// each scene is listed in the build list at the index it is given.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace mw::test {

/// The value of the scene's "scene" key.
inline std::string sceneName(const std::string& json) {
  const std::string key = "\"scene\": \"";
  const std::size_t from = json.find(key) + key.size();
  return json.substr(from, json.find('"', from) - from);
}

inline std::filesystem::path scenesAt(const std::string& label, const std::vector<std::pair<int, std::string>>& scenes) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("marlowick-" + label + "-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string list = "{ \"scenes\": [";
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const std::string name = sceneName(scenes[i].second) + std::to_string(scenes[i].first);
    std::string text = scenes[i].second;
    const std::string own = "\"" + sceneName(text) + "\"";
    text.replace(text.find(own), own.size(), "\"" + name + "\"");
    std::ofstream(dir / (name + ".json")) << text;
    list += (i ? ", " : " ") + std::string("{ \"index\": ") + std::to_string(scenes[i].first) + ", \"name\": \"" + name +
            "\", \"file\": \"" + name + ".json\" }";
  }
  std::ofstream(dir / "build_list.json") << list << " ] }";
  return dir;
}

}  // namespace mw::test
