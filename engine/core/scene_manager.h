#pragma once
// The build list and scene-load requests (carried out at the end of the frame).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mw {

class World;

struct SceneEntry {
  int index = 0;
  std::string name;
  std::string file;  // scene file, relative to the scenes folder
};

/// A background load: its progress rises over a few frames, then the scene switches.
struct AsyncLoad {
  float progress = 0;
  bool isDone = false;
  int index = -1;
};

class SceneManager {
 public:
  using Loader = std::function<bool(World&, const SceneEntry&, std::string& error)>;

  void setBuildList(std::vector<SceneEntry> list) { buildList_ = std::move(list); }
  const std::vector<SceneEntry>& buildList() const { return buildList_; }
  void setLoader(Loader loader) { loader_ = std::move(loader); }

  const SceneEntry* find(int index) const;
  const SceneEntry* find(std::string_view name) const;
  bool exists(std::string_view name) const { return find(name) != nullptr; }

  /// Requests a load after this frame; outside the build list: refused with a log line.
  bool loadScene(int index);
  bool loadScene(std::string_view name);
  /// Starts a background load; nullptr (and a log line) outside the build list.
  std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);

  /// Build index of the loaded scene (the level number), -1 before any load.
  int activeIndex() const { return active_; }
  std::string activeName() const;

  /// Called by the world at the end of each frame; loads now when a request is due.
  void endOfFrame(World& world);
  /// Loads at once (start-up, tests).
  bool loadNow(World& world, int index, std::string* error = nullptr);
  const std::string& lastError() const { return lastError_; }

 private:
  std::vector<SceneEntry> buildList_;
  Loader loader_;
  std::optional<int> request_;
  std::shared_ptr<AsyncLoad> async_;
  int asyncFrames_ = 0;
  int active_ = -1;
  std::string lastError_;
};

}  // namespace mw
