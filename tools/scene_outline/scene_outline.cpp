// Prints scenes as they load, prefabs and overrides applied, so that a rework of a scene's
// files can be compared with what it was before:
//
//   scene_outline SCENES_DIR SCENE...   e.g. scene_outline scenes level4 > before.txt
#include <iostream>
#include <string>

#include "app/game_classes.h"
#include "engine/scene/scene_loader.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: scene_outline SCENES_DIR SCENE...\n";
    return 2;
  }
  mw::registerGameClasses();
  mw::SceneLoader loader(argv[1]);
  int failed = 0;
  for (int i = 2; i < argc; ++i) {
    std::string out, error;
    bool ok = loader.outlineFile(loader.scenesDir() / (std::string(argv[i]) + ".json"), out, error);
    std::cout << "== " << argv[i] << "\n" << out;
    if (!ok) {
      std::cerr << error << "\n";
      ++failed;
    }
  }
  return failed ? 1 : 0;
}
