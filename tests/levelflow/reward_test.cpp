// The reward of a level's first win is stored: it outlives the run, and the next run's win of
// the same level pays nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/game_classes.h"
#include "engine/core/settings_store.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/LevelState.h"

namespace mw {
namespace {

namespace fs = std::filesystem;

struct Won {
  int cash;
  std::string earned;  // what the success panel says
};

Won winLevel4(const fs::path& dataDir) {
  registerGameClasses();
  resetLevelState();
  RuntimeOptions o;
  o.dataDir = dataDir;
  Runtime rt(o);
  EXPECT_TRUE(rt.loadScene(4)) << rt.lastError();
  rt.step();
  GameDialogs::ofMainCamera(rt.world()).Dia_Success();
  rt.stepFrames(2);  // the store writes at the end of the frame
  return {rt.world().settings().getInt("myCash"), rt.find("Main Camera/Dialogs/Success/Earned")->getComponent<Text>()->text};
}

TEST(Reward, PaidOnceAndKeptAcrossARestartOfTheGame) {
  fs::path dir = fs::temp_directory_path() / ("marlowick_reward_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const Won first = winLevel4(dir);
  EXPECT_EQ(first.cash, 500);
  EXPECT_TRUE(first.earned.ends_with("+500 $")) << first.earned;
  const Won again = winLevel4(dir);
  EXPECT_EQ(again.cash, 500) << "the second win, in a new run, pays nothing";
  EXPECT_TRUE(again.earned.ends_with("Reward already paid")) << again.earned;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace mw
