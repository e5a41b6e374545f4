// The reward of a level's first win is stored: it outlives the run, and the next run's win of
// the same level pays nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/game_classes.h"
#include "engine/core/settings_store.h"
#include "engine/runtime/runtime.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/LevelState.h"

namespace mw {
namespace {

namespace fs = std::filesystem;

int winLevel4(const fs::path& dataDir) {
  registerGameClasses();
  resetLevelState();
  RuntimeOptions o;
  o.dataDir = dataDir;
  Runtime rt(o);
  EXPECT_TRUE(rt.loadScene(4)) << rt.lastError();
  rt.step();
  GameDialogs::ofMainCamera(rt.world()).Dia_Success();
  rt.stepFrames(2);  // the store writes at the end of the frame
  return rt.world().settings().getInt("myCash");
}

TEST(Reward, PaidOnceAndKeptAcrossARestartOfTheGame) {
  fs::path dir = fs::temp_directory_path() / ("marlowick_reward_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  EXPECT_EQ(winLevel4(dir), 500);
  EXPECT_EQ(winLevel4(dir), 500) << "the second win, in a new run, pays nothing";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace mw
