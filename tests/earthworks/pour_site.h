/*
 * Gives the emitter tests one object that loads a scene into a real Runtime and lets them drive it
 * through hits, scale changes and whole frames. PourSite registers the classes, resets the shared
 * level state, loads the scene from a temporary folder, runs one frame and clears the log before
 * the test takes over. Hits go straight to the emitter without simulated particles, so a test can
 * check what a hit does at once and, after stepping, what the frames make of it.
 */
#pragma once
// A tiny site for the pouring emitter: the load heap in the standing dumper, the plot with
// one heap, the plot's end, and the mixer with its concrete. Loaded as level 3 or level 6.
#include <memory>
#include <string>

#include "../support/scenes_at.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"
#include "levelflow/classes.h"
#include "driving/classes.h"
#include "tasks/earthworks/classes.h"
#include "tasks/earthworks/detectCollision.h"
#include "tasks/earthworks/fillSand.h"

namespace mw::test {

// The tests compute with these numbers: the load's height 4, the plot heap's 0.1 by 1, the door's
// -80 degrees, the start colour and the emitter's tag 2. Change one here and the expected values
// there have to follow.
inline const char* kPourSite = R"({ "scene": "pour", "objects": [
  { "name": "Main Camera", "tag": "MainCamera", "components": [
      { "type": "Camera" },
      { "type": "GameDialogs", "joyStick1": "Joy1", "joyStick2": "Joy2", "success": "Success" },
      { "type": "VehicleFollowCamera", "target": "Excavator", "targetRigidbody": "Excavator:Rigidbody" } ] },
  { "name": "Joy1" }, { "name": "Joy2" }, { "name": "Success", "active": false },
  { "name": "Excavator", "components": [ { "type": "Rigidbody", "useGravity": false } ] },
  { "name": "Dummy" },
  { "name": "Dumper", "active": false, "components": [ { "type": "Rigidbody", "isKinematic": true, "useGravity": false } ] },
  { "name": "Destination" }, { "name": "FinalDes", "active": false }, { "name": "Indicator" },
  { "name": "Heap" },
  { "name": "Concrete" },
  { "name": "Load", "transform": { "scale": [1, 4, 1] } },
  { "name": "Door", "transform": { "rotation": [-80, 0, 0] } },
  { "name": "Back", "transform": { "rotation": [-32, 0, 0] } },
  { "name": "Con", "components": [ { "type": "MeshCollider" } ], "children": [ { "name": "Surface" } ] },
  { "name": "Pour", "components": [
      { "type": "ParticleSystem", "playOnAwake": false, "startColor": [0.5, 0.3, 0.1, 1] },
      { "type": "detectCollision", "roadSand": "Heap", "concrete": "Concrete", "sandIndicator": "Indicator",
        "carCam": "Main Camera", "mainCam": "Main Camera", "Exavator": "Excavator", "dummyDumper": "Dummy",
        "Dumper": "Dumper", "destination": "Destination", "finalDes": "FinalDes", "dumperMud": "Load",
        "dumperDoor": "Door", "DumperBack": "Back", "con": "Con", "tag": 2 } ] },
  { "name": "Bed", "tag": "rod" },
  { "name": "PlotHeap", "tag": "plotMud", "children": [
      { "name": "Heap", "transform": { "scale": [0.1, 1, 0.1] } }, { "name": "Marker" } ] },
  { "name": "PlotEnd", "tag": "plot" },
  { "name": "Mixer", "tag": "mixer" },
  { "name": "Ground" } ] })";

class PourSite {
 public:
  explicit PourSite(int level, const std::string& scene = kPourSite) {
    registerLevelflowClasses();
    registerDrivingClasses();
    registerEarthworksClasses();
    resetLevelState();
    fillSand::isfilled = false;
    RuntimeOptions o;
    o.scenesDir = scenesDir_ = scenesAt("pour", {{level, scene}});
    rt = std::make_unique<Runtime>(o);
    // Throwing makes the test fail with the loader's own message; going on would look up objects
    // in a scene that did not load.
    if (!rt->loadScene(level)) throw std::runtime_error(rt->lastError());
    pour = rt->find("Pour")->getComponent<detectCollision>();
    rt->step();  // the creation calls
    // Lines from loading and the first frame are dropped, so logCount in a test starts at zero.
    Log::clear();
  }
  ~PourSite() {
    // The runtime goes first, so nothing in the scene can touch the level state after its reset.
    // The folder is removed through the error_code overload, since a destructor should not throw.
    rt.reset();
    resetLevelState();
    std::error_code ignored;
    std::filesystem::remove_all(scenesDir_, ignored);
  }

  // The path must exist, as the result is dereferenced unchecked. Inactive objects are found too,
  // which the activeSelf checks rely on.
  GameObject& at(const char* path) { return *rt->find(path); }
  /// A particle hit as the engine delivers it (a missing object stops it with a log line).
  void hit(const char* path) {
    GameObject& other = at(path);
    rt->world().guarded(*pour, "onParticleCollision", [&] { pour->onParticleCollision(other); });
  }
  vec3 scale(const char* path) { return at(path).transform().localScale(); }
  void setScale(const char* path, vec3 s) { at(path).transform().setLocalScale(s); }
  // Counts 60 frames to the second and rounds to the nearest: 0.2 s is 12 frames.
  void seconds(float s) { rt->stepFrames(static_cast<int>(s * 60 + 0.5f)); }

  std::unique_ptr<Runtime> rt;
  // Belongs to the loaded scene, so it is valid only while rt lives.
  detectCollision* pour = nullptr;

 private:
  std::filesystem::path scenesDir_;
};

}  // namespace mw::test
