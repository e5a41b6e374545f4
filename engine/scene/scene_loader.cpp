// The loader: a scene is checked whole in a scratch world, and only then replaces the live one.
#include "engine/scene/scene_loader.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_internal.h"

namespace mw {
namespace fs = std::filesystem;
using scenefile::Doc;
using scenefile::joinErrors;
using scenefile::labelFor;
using scenefile::Load;
using scenefile::parseJson;
using scenefile::qt;
using scenefile::readText;

SceneLoader::SceneLoader(fs::path scenesDir) : scenesDir_(std::move(scenesDir)), impl_(std::make_unique<Impl>()) {}
// Defaulted here and not in the header because unique_ptr needs the complete Impl to delete it,
// and the header only declares that type.
SceneLoader::~SceneLoader() = default;

void SceneLoader::clearPrefabCache() { impl_->prefabCache.clear(); }

// A file that cannot be read ends here, with lastErrors_ holding that single entry and the world
// as it was. Otherwise loadText takes over, with a label such as "scenes/level4.json".
bool SceneLoader::loadFile(World& world, const fs::path& file, std::string& error, std::string_view expectedName) {
  std::string text, why;
  std::string label = labelFor(scenesDir_, file);
  if (!readText(file, text, why)) {
    lastErrors_ = {{label, "", "", why}};
    error = lastErrors_.front().message();
    return false;
  }
  return loadText(world, text, label, error, expectedName);
}

namespace {
// Parses and checks `text` (building it into a scratch world). On success `load` holds the specs.
bool checkScene(Load& load, Doc& doc, std::string_view text, std::string_view expectedName) {
  load.setUser(doc.label);
  std::string why;
  if (!parseJson(text, doc, why)) {
    load.error(&doc, "", "", why);
    return false;
  }
  load.parseSceneObjects(doc, expectedName);
  // What parsed is built even after errors, so one pass reports the field errors too.
  World scratch;
  // The scratch world gets no endLoad, so the Load and enable calls held back during a load are
  // not released by a mere check.
  scratch.beginLoad();
  load.build(scratch, nullptr, nullptr);
  bool ok = !load.failed();
  // The scratch world dies on return, so the roots must not keep pointers to the objects it built.
  for (auto& r : load.roots) r->built = nullptr;
  return ok;
}
}  // namespace

// Runs the checking half of loadText, with no expected name. The cache is emptied first so prefab
// files are read afresh, and an exception becomes one more entry in lastErrors_, so the caller
// gets false and a message.
bool SceneLoader::checkText(std::string_view text, std::string_view label, std::string& error) {
  lastErrors_.clear();
  clearPrefabCache();
  Doc doc{std::string(label), {}, {}};
  Load load(scenesDir_, impl_->prefabCache, lastErrors_);
  bool ok = false;
  try {
    ok = checkScene(load, doc, text, {});
  } catch (const std::exception& e) {
    load.error(&doc, "", "", std::string("cannot be read: ") + e.what());
  }
  ok = ok && lastErrors_.empty();
  error = joinErrors(lastErrors_);
  return ok;
}

bool SceneLoader::loadText(World& world, std::string_view text, std::string_view label, std::string& error,
                           std::string_view expectedName) {
  lastErrors_.clear();
  clearPrefabCache();
  Doc doc{std::string(label), {}, {}};
  bool ok = false;
  try {
    Load check(scenesDir_, impl_->prefabCache, lastErrors_);
    ok = checkScene(check, doc, text, expectedName);
  } catch (const std::exception& e) {
    lastErrors_.push_back({std::string(label), "", "", std::string("cannot be read: ") + e.what()});
    ok = false;
  }
  if (!ok || !lastErrors_.empty()) {
    error = joinErrors(lastErrors_);
    return false;
  }
  // Sound: replace the scene. Load and enable calls wait until every field is set.
  world.unloadScene();
  // A fresh Load makes new specs from the same doc and the prefab cache the check filled, so the
  // live build uses the very text that was checked.
  Load load(scenesDir_, impl_->prefabCache, lastErrors_);
  load.parseSceneObjects(doc, expectedName);
  world.beginLoad();
  try {
    load.build(world, nullptr, nullptr);
  } catch (const std::exception& e) {
    lastErrors_.push_back({std::string(label), "", "", std::string("cannot be built: ") + e.what()});
  }
  // A throw from build is caught above so that endLoad still runs and closes the load begun on the
  // live world.
  world.endLoad();
  // The old scene is gone by now, so errors found in this second build are logged and put in
  // error, but the result stays true.
  if (!lastErrors_.empty()) {
    error = joinErrors(lastErrors_);
    log("Scene " + std::string(label) + " loaded with errors: " + error);
  }
  return true;
}

// Works in two passes like loadText, but keeps the prefab cache, so spawning the same prefab again
// reads no file. If the live build reports errors, error is filled and the object is still
// returned.
GameObject* SceneLoader::instantiate(World& world, std::string_view prefab, GameObject* parent, std::string& error) {
  lastErrors_.clear();
  try {
    {
      Load check(scenesDir_, impl_->prefabCache, lastErrors_);
      check.parsePrefabRoot(prefab);
      if (lastErrors_.empty()) {
        World scratch;
        scratch.beginLoad();
        check.build(scratch, nullptr, &world);
      }
    }
    if (!lastErrors_.empty()) {
      error = joinErrors(lastErrors_);
      return nullptr;
    }
    Load load(scenesDir_, impl_->prefabCache, lastErrors_);
    load.parsePrefabRoot(prefab);
    world.beginLoad();
    load.build(world, parent, &world);
    world.endLoad();
    if (!lastErrors_.empty()) error = joinErrors(lastErrors_);
    return load.roots.empty() ? nullptr : load.roots.front()->built;
  } catch (const std::exception& e) {
    error = "prefab " + qt(prefab) + ": " + e.what();
    return nullptr;
  }
}

// ---------------------------------------------------------------- installation

SceneLoader& installSceneLoader(World& world, fs::path scenesDir) {
  SceneLoader* loader = world.system<SceneLoader>();
  if (!loader) loader = world.addSystem<SceneLoader>(scenesDir);
  std::vector<SceneEntry> list;
  std::string error;
  if (SceneLoader::readBuildList(scenesDir / "build_list.json", list, error)) world.scenes().setBuildList(std::move(list));
  else log("Build list not loaded: " + error);
  // The callback keeps a bare pointer, so the loader must stay in the world as long as the scene
  // manager may call it. Passing e.name ties the file's own scene name to the list's.
  world.scenes().setLoader([loader](World& w, const SceneEntry& e, std::string& err) {
    return loader->loadFile(w, loader->scenesDir() / e.file, err, e.name);
  });
  return *loader;
}

SceneLoader* sceneLoader(World& world) { return world.system<SceneLoader>(); }

GameObject* instantiatePrefab(World& world, std::string_view prefab, GameObject* parent) {
  SceneLoader* loader = sceneLoader(world);
  if (!loader) {
    log("Prefab '" + std::string(prefab) + "' not instantiated: no scene loader installed");
    return nullptr;
  }
  std::string error;
  GameObject* o = loader->instantiate(world, prefab, parent, error);
  if (!o) log("Prefab '" + std::string(prefab) + "' not instantiated: " + error);
  return o;
}

}  // namespace mw
