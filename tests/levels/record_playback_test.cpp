// A bot's run, recorded as scripted input, played back without the bot: the same level is won
// at the same frame, with the same progress on the card.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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
  double gameTime = 0;   // then
};

// A window's frames: each takes its own time, and the screen is the window's size.
struct WindowLike {
  bool on = false;
  void frame(Runtime& rt) const {
    if (!on) return;
    static constexpr float kSteps[] = {1 / 60.0f, 1 / 45.0f, 1 / 75.0f, 0.019f, 1 / 60.0f, 0.031f, 0.012f};
    rt.world().setScreenSize(1280, 720);
    rt.setDt(kSteps[static_cast<std::size_t>(rt.nextFrame()) % std::size(kSteps)]);
  }
};

bool successShown(Runtime& rt) {
  GameObject* success = rt.find("Main Camera/Dialogs/Success");
  return success && success->activeSelf();
}

Played play(const std::string& level, bool withBot, const fs::path& recordTo, const fs::path& playBack,
            WindowLike window = {}) {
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
    window.frame(rt);
    rt.step();
    if (successShown(rt)) {
      run.wonAt = rt.world().time().frameCount;
      run.count = rt.find("controllers/Count")->getComponent<TextMesh>()->text;
      run.gameTime = rt.world().time().time;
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

// A window's run: its record carries the frames' own time steps and the window's size, and the
// playback at the default step and screen follows them to the same win.
TEST_P(RecordAndPlayBack, AWindowRunPlaysBackFollowingItsTimeSteps) {
  const Played recorded = play(GetParam(), true, file, {}, WindowLike{true});
  ASSERT_GT(recorded.wonAt, 0) << "the bot wins";
  const Played played = play(GetParam(), false, {}, file);
  EXPECT_EQ(played.wonAt, recorded.wonAt);
  EXPECT_EQ(played.gameTime, recorded.gameTime);
  EXPECT_EQ(played.count, recorded.count);
}

INSTANTIATE_TEST_SUITE_P(Levels, RecordAndPlayBack, ::testing::Values("level3", "level4", "level7"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace mw
