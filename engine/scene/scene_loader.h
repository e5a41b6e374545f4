#pragma once
// Scene and prefab files: the whole file is parsed and checked before the world is touched.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/scene_manager.h"
#include "engine/core/engine_system.h"

namespace mw {

class GameObject;
class World;

/// One problem in a scene or prefab file: where it is and why.
struct SceneError {
  std::string file;    // "scenes/level4.json"
  std::string object;  // object path in the scene, "" for the file itself
  std::string field;   // "TimeController.timeTM", "transform.position", "components[2]"
  std::string reason;
  std::string message() const;
};

class SceneLoader : public EngineSystem {
 public:
  SystemSlot slot() const override { return SystemSlot::Scenes; }
  explicit SceneLoader(std::filesystem::path scenesDir);
  ~SceneLoader() override;

  const std::filesystem::path& scenesDir() const { return scenesDir_; }

  /// Checks the scene file; only when it is sound, unloads the current scene and builds it.
  /// `expectedName` (the build list's name) must match the file's "scene" when given.
  bool loadFile(World& world, const std::filesystem::path& file, std::string& error,
                std::string_view expectedName = {});
  /// The same for scene text; `label` stands for the file in messages.
  bool loadText(World& world, std::string_view text, std::string_view label, std::string& error,
                std::string_view expectedName = {});
  /// Checks scene text without touching any live world.
  bool checkText(std::string_view text, std::string_view label, std::string& error);

  /// The scene in `file` with every prefab and override applied, as text that two layouts of
  /// the same scene share (checked like a load; the live world is not touched).
  bool outlineFile(const std::filesystem::path& file, std::string& out, std::string& error);

  /// Builds prefab `name` ("vehicles/roller") under `parent` (nullptr: a scene root).
  /// Checked first; on failure returns nullptr with `error`.
  GameObject* instantiate(World& world, std::string_view prefab, GameObject* parent, std::string& error);

  /// Every problem found by the last load, check or instantiate.
  const std::vector<SceneError>& lastErrors() const { return lastErrors_; }

  /// Prefab files are read once and kept; a scene load drops what was kept.
  void clearPrefabCache();

  /// Reads scenes/build_list.json.
  static bool readBuildList(const std::filesystem::path& file, std::vector<SceneEntry>& out, std::string& error);

  struct Impl;

 private:
  std::filesystem::path scenesDir_;
  std::unique_ptr<Impl> impl_;
  std::vector<SceneError> lastErrors_;
};

/// Adds a SceneLoader to `world`, fills the build list from `scenesDir`/build_list.json and
/// makes it the scene manager's loader.
SceneLoader& installSceneLoader(World& world, std::filesystem::path scenesDir);
/// The world's loader, or nullptr.
SceneLoader* sceneLoader(World& world);

/// For behaviours that spawn things: builds prefab `prefab` under `parent`; logs and returns
/// nullptr when the prefab is missing or broken.
GameObject* instantiatePrefab(World& world, std::string_view prefab, GameObject* parent = nullptr);

/// True for a safe prefab or scene name: segments of letters, digits, '_', '-', '.', no "..".
bool isSafeRelativeName(std::string_view name);

}  // namespace mw
