// Feeds arbitrary bytes to the scene loader as a scene file: it must never crash, a refusal
// always says why, and a refused scene leaves the world as it was. The game's classes are
// registered beside the test classes, and the prefabs of the game and of the scene tests'
// fixtures can be named, so that mutations of the real levels (`make fuzz` starts from
// scenes/ too) reach every behaviour's fields.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "app/game_classes.h"
#include "engine/audio/audio_system.h"
#include "engine/render/textures.h"
#include "engine/runtime/facilities.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine_scene/probe.h"

namespace {
namespace fs = std::filesystem;

// One scenes folder whose prefabs/ holds the game's and the fixtures' (their names differ),
// removed when the run ends.
struct ScenesFolder {
  ScenesFolder();
  ~ScenesFolder() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

ScenesFolder::ScenesFolder() {
  dir = fs::temp_directory_path() / ("marlowick-scene-fuzz-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "prefabs");
  const auto options = fs::copy_options::recursive | fs::copy_options::skip_existing;
  const fs::path source = mw::gameTreeDir();  // the source tree the target was built from
  fs::copy(source / "scenes/prefabs", dir / "prefabs", options);
  fs::copy(source / "tests/engine_scene/fixtures/scenes/prefabs", dir / "prefabs", options);
  fs::copy_file(source / "scenes/build_list.json", dir / "build_list.json");
  // Sound and image names are checked against the game's own.
  mw::setAssetRoot(source / "assets");
  mw::setSoundFolder(source / "assets/sounds");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScenesFolder scenes = [] {
    mw::test::registerTestClasses();
    mw::registerGameClasses();  // the engine's classes and every level behaviour
    return ScenesFolder();
  }();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  mw::World world;
  mw::SceneLoader& loader = mw::installSceneLoader(world, scenes.dir);
  std::string error;
  if (!loader.loadText(world, text, "fuzz.json", error)) {
    if (error.empty() || !world.objects().empty()) __builtin_trap();
    return 0;
  }
  for (int i = 0; i < 2; ++i) world.step(1 / 60.0f);
  return 0;
}
