/*
 * Looks scenes up in the build list, notes requests to load one and carries them out through the
 * loader callback. loadScene and loadSceneAsync leave the current scene running; endOfFrame
 * decides what is due and calls loadNow, which runs the loader and changes active_. A plain
 * request goes ahead of a background load and drops it.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace mw {

// The pointer leads into buildList_, so it holds only until the list is replaced.
const SceneEntry* SceneManager::find(int index) const {
  for (auto& e : buildList_)
    if (e.index == index) return &e;
  return nullptr;
}

const SceneEntry* SceneManager::find(std::string_view name) const {
  for (auto& e : buildList_)
    if (e.name == name) return &e;
  return nullptr;
}

std::string SceneManager::activeName() const {
  const SceneEntry* e = find(active_);
  return e ? e->name : std::string();
}

bool SceneManager::loadScene(int index) {
  if (!find(index)) {
    log("Scene with build index " + std::to_string(index) + " is not in the build list; load refused");
    return false;
  }
  request_ = index;  // the last request of a frame wins
  return true;
}

bool SceneManager::loadScene(std::string_view name) {
  const SceneEntry* e = find(name);
  if (!e) {
    log("Scene '" + std::string(name) + "' is not in the build list; load refused");
    return false;
  }
  request_ = e->index;
  return true;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(std::string_view name) {
  const SceneEntry* e = find(name);
  if (!e) {
    log("Scene '" + std::string(name) + "' is not in the build list; load refused");
    return nullptr;
  }
  // A newer background load takes the place of an earlier one, whose handle makes no further
  // progress.
  async_ = std::make_shared<AsyncLoad>();
  async_->index = e->index;
  asyncFrames_ = 0;
  return async_;
}

void SceneManager::endOfFrame(World& world) {
  if (async_ && !async_->isDone) {
    // Progress rises to 0.9 over a few frames, then the scene switches in.
    ++asyncFrames_;
    // The first frame gives 0.15 and the sixth reaches 0.9; the seventh does the switch.
    async_->progress = std::min(0.9f, 0.15f * static_cast<float>(asyncFrames_));
    if (asyncFrames_ > 6 && !request_) {
      auto op = async_;
      async_.reset();
      op->progress = 1;
      op->isDone = true;
      loadNow(world, op->index);
      return;
    }
  }
  if (request_) {
    int index = *request_;
    // Cleared before the load, so that a request made while the scene loads is kept for the next
    // frame.
    request_.reset();
    async_.reset();
    loadNow(world, index);
  }
}

bool SceneManager::loadNow(World& world, int index, std::string* error) {
  const SceneEntry* e = find(index);
  std::string err;
  if (!e) err = "scene index " + std::to_string(index) + " is not in the build list";
  else if (!loader_) err = "no scene loader";
  int previous = active_;
  if (err.empty()) active_ = index;  // behaviours read the level number while loading
  // The loader runs only when err is still empty, which also guarantees that `e` is not null.
  bool ok = err.empty() && loader_(world, *e, err);
  if (ok) {
    lastError_.clear();
  } else {
    active_ = previous;
    lastError_ = err;
    log("Scene load failed: " + err);
  }
  if (error) *error = err;
  return ok;
}

}  // namespace mw
