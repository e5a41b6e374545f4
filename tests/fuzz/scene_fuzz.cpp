// Feeds arbitrary bytes to the scene loader as a scene file: it must never crash, a refusal
// always says why, and a refused scene leaves the world as it was.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/runtime/facilities.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine_scene/probe.h"

namespace {
// The scene tests' fixtures hold prefabs the inputs may name.
const std::filesystem::path kScenes = std::filesystem::path(__FILE__).parent_path() / "../engine_scene/fixtures/scenes";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool registered = [] {
    mw::test::registerTestClasses();
    mw::registerEngineClasses();  // materials, button arguments, clips: the nested fields
    return true;
  }();
  (void)registered;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  mw::World world;
  mw::SceneLoader& loader = mw::installSceneLoader(world, kScenes);
  std::string error;
  if (!loader.loadText(world, text, "fuzz.json", error)) {
    if (error.empty() || !world.objects().empty()) __builtin_trap();
    return 0;
  }
  for (int i = 0; i < 2; ++i) world.step(1 / 60.0f);
  return 0;
}
