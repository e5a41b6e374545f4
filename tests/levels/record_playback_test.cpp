// A bot's run, recorded as scripted input, played back without the bot: the same level is won
// at the same frame, with the same progress on the card.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/game_classes.h"
#include "bots/BotBase.h"
#include "engine/runtime/level_bot.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"
#include "levelflow/TimeController.h"

namespace mw {
namespace {

namespace fs = std::filesystem;

struct Played {
  long long wonAt = -1;  // the frame the success dialog first showed
  std::string count;     // the card's count then
};

bool successShown(Runtime& rt) {
  GameObject* success = rt.find("Main Camera/Dialogs/Success");
  return success && success->activeSelf();
}

Played play(const std::string& level, bool withBot, const fs::path& recordTo, const fs::path& playBack) {
  resetLevelState();
  Runtime rt{RuntimeOptions{}};
  std::string err;
  if (!recordTo.empty()) {
    EXPECT_TRUE(rt.recordInputTo(recordTo, err)) << err;
  }
  if (!playBack.empty()) {
    EXPECT_TRUE(rt.loadInputFile(playBack, err)) << err;
  }
  EXPECT_TRUE(rt.loadScene(level)) << rt.lastError();
  if (withBot) rt.setBot(makeLevelBot(level));
  Played run;
  for (int frame = 0; frame < 60 * 300 && run.wonAt < 0; ++frame) {
    rt.step();
    if (successShown(rt)) {
      run.wonAt = rt.world().time().frameCount;
      run.count = rt.find("controllers/Count")->getComponent<TextMesh>()->text;
    }
  }
  return run;
}

class RecordAndPlayBack : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { registerGameClasses(); }
  void TearDown() override {
    fs::remove(file);
    resetLevelState();
  }
  fs::path file = fs::temp_directory_path() / ("marlowick-record-" + std::string(GetParam()) + "-" + std::to_string(::getpid()) + ".jsonl");
};

TEST_P(RecordAndPlayBack, ARecordedBotRunPlaysBackToTheSameWin) {
  const Played recorded = play(GetParam(), true, file, {});
  ASSERT_GT(recorded.wonAt, 0) << "the bot wins";
  const Played played = play(GetParam(), false, {}, file);
  EXPECT_EQ(played.wonAt, recorded.wonAt);
  EXPECT_EQ(played.count, recorded.count);
}

INSTANTIATE_TEST_SUITE_P(Levels, RecordAndPlayBack, ::testing::Values("level3", "level4", "level7"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace mw
