// Cash that builds up across runs and the shop's choice that the excavator level honours:
// from a fresh data folder, the first wins of levels 3 to 6 (one run of the game each,
// played by their bots) pay 2600, which unlocks the heavy excavator; selecting it in the
// shop puts it to work in level 3.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_classes.h"
#include "bots/BotBase.h"
#include "driving/excavatormovement.h"
#include "engine/core/settings_store.h"
#include "engine/render/renderers.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"
#include "levelflow/TimeController.h"

namespace mw {
namespace {

namespace fs = std::filesystem;

class CashAndChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    registerGameClasses();
    fs::remove_all(dataDir_);
  }
  void TearDown() override {
    rt_.reset();
    resetLevelState();
    fs::remove_all(dataDir_);
  }
  /// A new run of the game on the shared data folder, in `scene`.
  Runtime& run(std::string_view scene) {
    rt_.reset();
    resetLevelState();
    RuntimeOptions o;
    o.dataDir = dataDir_;
    rt_ = std::make_unique<Runtime>(o);
    EXPECT_TRUE(rt_->loadScene(scene)) << rt_->lastError();
    return *rt_;
  }
  void winWithItsBot(int level) {
    Runtime& rt = run("level" + std::to_string(level));
    auto bot = makeLevelBot("level" + std::to_string(level));
    auto* player = dynamic_cast<BotBase*>(bot.get());
    ASSERT_NE(player, nullptr);
    rt.setBot(std::move(bot));
    for (int frame = 0; frame < 600 * 60 && !player->finished(); ++frame) rt.step();
    ASSERT_TRUE(player->finished()) << "level " << level << " at " << TimeController::Percentage << "%";
  }
  bool shown(const char* path) { return rt_->find(path)->activeInHierarchy(); }
  int loads(const char* excavator) { return rt_->find(excavator)->getComponent<excavatormovement>()->Counter; }

  fs::path dataDir_ = fs::temp_directory_path() / ("marlowick-cash-" + std::to_string(::getpid()));
  std::unique_ptr<Runtime> rt_;
};

TEST_F(CashAndChoice, FourFirstWinsUnlockTheHeavyExcavatorAndLevelThreeWorksIt) {
  for (int level : {5, 3, 6, 4}) ASSERT_NO_FATAL_FAILURE(winWithItsBot(level));  // any order pays the same

  Runtime& shop = run("shop");
  shop.stepFrames(2);
  EXPECT_EQ(shop.world().settings().getInt("myCash"), 2600);
  EXPECT_EQ(shop.find("TotalScore")->getComponent<TextMesh>()->text, "Total Score: 2600 $");
  shop.press("NextArrow");
  shop.stepFrames(3);
  EXPECT_TRUE(shown("Excavator2"));
  EXPECT_FALSE(shown("LockedText")) << "affordable";
  EXPECT_FALSE(shown("PricePanel"));
  shop.press("select");
  shop.stepFrames(3);
  EXPECT_EQ(shop.world().settings().getInt("choice"), 2);
  EXPECT_EQ(shop.world().settings().getInt("myCash"), 2600) << "nothing is taken";

  Runtime& level3 = run("level3");
  level3.step();
  level3.press("Mission/MD/LSB");
  level3.stepFrames(10);
  EXPECT_TRUE(shown("Excavators/HeavyExcavator"));
  EXPECT_FALSE(shown("Excavators/Excavator"));
  level3.press("ExcavatorHUD/Joystick");
  level3.stepFrames(5);
  EXPECT_EQ(loads("Excavators/HeavyExcavator"), 1) << "DIG works the heavy excavator";
  EXPECT_EQ(loads("Excavators/Excavator"), 0);
}

}  // namespace
}  // namespace mw
