// The level 16 scene as the tile laying expects it: the dumper's pointer and load in their
// slots, a design button with its preview for every tile, the stops and the plot held back
// until the tiles are loaded.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "app/game_classes.h"
#include "engine/core/settings_store.h"
#include "engine/physics/physics.h"
#include "engine/render/renderers.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "levelflow/LevelState.h"
#include "tasks/building/Playercontroller.h"
#include "tasks/building/TargetPod.h"

namespace mw {
namespace {

struct Level16 {
  Level16() {
    registerGameClasses();
    resetLevelState();
    rt.world().settings().setInt("LevelOpen", 15);
    EXPECT_TRUE(rt.loadScene(16)) << rt.lastError();
    rt.press("Mission/MD/LSB");
    rt.stepFrames(10);
    dumper = rt.find("Dumper")->getComponent<Playercontroller>();
  }
  Runtime rt;
  Playercontroller* dumper = nullptr;
};

TEST(Level16Scene, ThePointerAndTheLoadSitInTheirSlotsOfTheDumper) {
  Level16 l;
  GameObject& d = l.dumper->gameObject();
  ASSERT_NE(d.child(Playercontroller::kPointer), nullptr);
  auto* pod = d.child(Playercontroller::kPointer)->getComponent<TargetPod>();
  ASSERT_NE(pod, nullptr);
  EXPECT_EQ(pod->destination.get(), l.rt.find("ShopBay"));
  GameObject* load = d.child(Playercontroller::kLoad);
  ASSERT_NE(load, nullptr);
  EXPECT_NE(load->getComponent<MeshRenderer>(), nullptr);
  EXPECT_FALSE(load->activeSelf());
  EXPECT_EQ(l.rt.find("ShopBay")->tag, "des2Cube");
}

TEST(Level16Scene, EveryDesignHasAButtonWithItsNumberAndAPreviewOfItsTile) {
  Level16 l;
  const auto& designs = l.dumper->newMaterials;
  ASSERT_GE(designs.size(), 3u);
  for (std::size_t n = 1; n <= designs.size(); ++n) {
    SCOPED_TRACE(n);
    GameObject* b = l.rt.find("Choice/Design" + std::to_string(n));
    ASSERT_NE(b, nullptr);
    const Button& button = *b->getComponent<Button>();
    EXPECT_EQ(button.target.get(), &l.dumper->gameObject());
    EXPECT_EQ(button.onClick, "SelectTile");
    EXPECT_EQ(std::get<int>(button.argument), static_cast<int>(n));
    EXPECT_EQ(b->getComponent<Image>()->color, designs[n - 1].color);
  }
  EXPECT_EQ(l.rt.find("Choice/Design" + std::to_string(designs.size() + 1)), nullptr);
  EXPECT_EQ(l.rt.find("Choice/Confirm")->getComponent<Button>()->onClick, "Selected");
  EXPECT_EQ(l.rt.find("Apply/ApplyTiles")->getComponent<Button>()->onClick, "changeTiles");
}

// Home, its stop and the plot come with the load: reached first, they would stop the dumper
// for good with no tiles to apply.
TEST(Level16Scene, TheWayHomeOpensOnlyWithTheTilesLoaded) {
  Level16 l;
  GameObject* home = l.rt.find("Home");
  EXPECT_EQ(l.dumper->up.get(), home);
  EXPECT_FALSE(home->activeSelf());
  EXPECT_EQ(l.rt.find("Home/HomeBay")->tag, "des3Cube");
  EXPECT_EQ(l.rt.find("Home/PlotArea")->tag, "plot");
  EXPECT_TRUE(l.rt.find("Home/PlotArea")->getComponent<BoxCollider>()->isTrigger);
}

}  // namespace
}  // namespace mw
