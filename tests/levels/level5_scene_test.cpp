// The level 5 scene as its site plan and the level flow expect it.
#include <gtest/gtest.h>

#include <string>

#include "app/game_classes.h"
#include "driving/CarController.h"
#include "engine/core/settings_store.h"
#include "engine/physics/physics.h"
#include "engine/render/renderers.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"
#include "levelflow/TimeController.h"
#include "tasks/earthworks/wetSand.h"

namespace mw {
namespace {

// The scene needs its classes registered before it loads, and level state such as
// TimeController::Percentage is static and outlives a Runtime, so both calls come first. rt is
// declared last but is built before the constructor body runs.
struct Level5 {
  Level5() {
    registerGameClasses();
    resetLevelState();
    rt.world().settings().setInt("LevelOpen", 4);
    // ASSERT_* cannot be used in a constructor, so a failed load is recorded here and the test
    // still goes on.
    EXPECT_TRUE(rt.loadScene(5)) << rt.lastError();
    rt.step();
  }
  /// A press on the mission panel's START, and the short load after it.
  void start() {
    rt.press("Mission/MD/LSB");
    rt.stepFrames(10);
  }
  // Reads the object's own flag, not its parents'. The path must exist, as the result of find is
  // not checked.
  bool active(const char* path) { return rt.find(path)->activeSelf(); }
  Runtime rt;
};

TEST(Level5Scene, FiftyDryPatchesAndASpraySwitchedByTheWaterButtons) {
  Level5 l;
  l.start();
  for (int n = 1; n <= 50; ++n) {
    const std::string name = "Patches/patch" + std::to_string(n);
    GameObject* p = l.rt.find(name);
    ASSERT_NE(p, nullptr) << name;
    EXPECT_EQ(p->tag, "rod") << name;
    ASSERT_NE(p->getComponent<MeshCollider>(), nullptr) << name;
    // Each patch has two renderers: its own draws the wet look and its first child's the dry one.
    // Before any watering just the child's is on.
    EXPECT_FALSE(p->getComponent<MeshRenderer>()->enabled()) << name << ": the wet look waits";
    ASSERT_NE(p->child(0), nullptr) << name;
    EXPECT_TRUE(p->child(0)->getComponent<MeshRenderer>()->enabled()) << name << ": the dry look shows";
  }
  GameObject* tanker = l.rt.find("Tanker");
  ASSERT_NE(tanker->getComponent<CarController>(), nullptr);
  EXPECT_EQ(tanker->getComponent<CarController>()->tyre.size(), 4u);
  ASSERT_NE(l.rt.find("Tanker/Spray")->getComponent<wetSand>(), nullptr);
  EXPECT_EQ(l.rt.find("Main Camera")->getComponent<TimeController>()->water.get(), l.rt.find("Tanker/Spray"));

  EXPECT_FALSE(l.active("Tanker/Spray")) << "the water waits for its button";
  l.rt.press("controllers/Water/btnOn");
  l.rt.stepFrames(3);
  EXPECT_TRUE(l.active("Tanker/Spray"));
  EXPECT_TRUE(l.active("controllers/Water/btnOff"));
  l.rt.press("controllers/Water/btnOff");
  l.rt.stepFrames(3);
  EXPECT_FALSE(l.active("Tanker/Spray"));
  // The card shows the level's first-win reward in dollars from the start, not money already
  // earned.
  EXPECT_EQ(l.rt.find("controllers/Cash")->getComponent<TextMesh>()->text, "800$");
}

}  // namespace
}  // namespace mw
