// Two copies of the game on one data folder win different levels a moment apart. Each order
// of their saves is forced (one copy is held at its save lock), and in each both wins and
// both rewards are kept; a level won by both pays once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/settings_store.h"
#include "engine/core/world.h"
#include "engine/runtime/runtime.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/LevelState.h"
#include "levelflow/LevelWin.h"
#include "levelflow/classes.h"
#include "tests/support/scenes_at.h"

namespace mw {
namespace {
namespace fs = std::filesystem;

constexpr const char* kLevel = R"({ "scene": "level", "objects": [
  { "name": "Main Camera", "tag": "MainCamera", "components": [ { "type": "GameDialogs" } ] } ] })";

// One running copy of the game, in a level of its own.
struct Copy {
  Copy(const fs::path& data, const fs::path& scenes, int level) {
    RuntimeOptions o;
    o.dataDir = data;
    o.scenesDir = scenes;
    rt = std::make_unique<Runtime>(o);
    EXPECT_TRUE(rt->loadScene(level)) << rt->lastError();
    rt->step();
  }
  void win() { GameDialogs::ofMainCamera(rt->world()).Dia_Success(); }
  void frame() { rt->step(); }  // the store saves at the end of the frame
  SettingsStore& store() { return rt->world().settings(); }
  std::unique_ptr<Runtime> rt;
};

struct Order {
  const char* name;
  int first, second;  // the levels the two copies win
  std::function<void(Copy& a, Copy& b)> play;
};

void PrintTo(const Order& o, std::ostream* os) { *os << o.name; }

class TwoCopies : public ::testing::TestWithParam<Order> {
 protected:
  void SetUp() override {
    registerLevelflowClasses();
    resetLevelState();
    data = fs::temp_directory_path() / ("marlowick-two-copies-" + std::string(GetParam().name) + "-" +
                                        std::to_string(::getpid()));
    fs::remove_all(data);
    scenes = test::scenesAt("two-copies", {{4, kLevel}, {5, kLevel}});
  }
  void TearDown() override { fs::remove_all(data); }
  fs::path data, scenes;
};

TEST_P(TwoCopies, KeepBothWinsAndBothRewards) {
  const Order& o = GetParam();
  Copy a(data, scenes, o.first), b(data, scenes, o.second);
  o.play(a, b);
  a.frame();
  b.frame();
  auto reward = [](int level) { return level == 4 ? 500 : 800; };
  const int cash = reward(o.first) + (o.second != o.first ? reward(o.second) : 0);
  SettingsStore disk;
  disk.open(data / "settings.json");
  EXPECT_EQ(disk.getInt("LevelOpen"), std::max(o.first, o.second));
  EXPECT_EQ(disk.getInt("myCash"), cash) << "each reward added once";
  EXPECT_EQ(disk.getInt("rewardsPaid"), (1 << o.first) | (1 << o.second));
  for (Copy* c : {&a, &b}) EXPECT_EQ(c->store().getInt("myCash"), cash) << "each copy sees both";
}

void readsBeforeTheOtherSaves(Copy& a, Copy& b) {
  a.win();
  a.frame();
  b.win();  // on what it read before a's save
  b.frame();
}

void holdsTheLockWhileTheOtherWins(Copy& a, Copy& b) {
  a.store().whileSaveLocked([&] {
    b.win();
    b.frame();
    EXPECT_TRUE(b.store().dirty()) << "b's save waits for a's";
  });
  a.win();
  a.frame();
  b.frame();
}

void bothWinInTheSameFrame(Copy& a, Copy& b) {
  a.win();
  b.win();
  a.frame();
  b.frame();
}

// Both copies win level 4, one faster; the slower one records its win on what it read before
// the faster one saved. Whichever saves first, the best time and the most stars are kept.
TEST(TwoCopiesOfOneLevel, KeepTheBestTimeAndTheMostStars) {
  registerLevelflowClasses();
  const fs::path data = fs::temp_directory_path() / ("marlowick-two-copies-records-data-" + std::to_string(::getpid()));
  const fs::path scenes = test::scenesAt("two-copies-records", {{4, kLevel}, {5, kLevel}});
  for (const bool fastSavesFirst : {true, false}) {
    resetLevelState();
    fs::remove_all(data);
    Copy a(data, scenes, 4), b(data, scenes, 4);
    const int first = fastSavesFirst ? 100 : 300, second = fastSavesFirst ? 300 : 100;
    recordWin(a.store(), 4, first, 350);
    a.frame();
    recordWin(b.store(), 4, second, 350);  // on what b read before a's save
    b.frame();
    SettingsStore disk;
    disk.open(data / "settings.json");
    EXPECT_EQ(disk.getInt("bestTime4"), 100) << "fast first: " << fastSavesFirst;
    EXPECT_EQ(disk.getInt("stars4"), 3) << "fast first: " << fastSavesFirst;
    EXPECT_EQ(disk.getInt("myCash"), 500);
  }
  fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, TwoCopies,
    ::testing::Values(Order{"one_reads_before_the_other_saves", 4, 5, readsBeforeTheOtherSaves},
                      Order{"one_reads_before_the_other_saves_the_higher_level", 5, 4, readsBeforeTheOtherSaves},
                      Order{"one_holds_the_lock_while_the_other_wins", 4, 5, holdsTheLockWhileTheOtherWins},
                      Order{"one_holds_the_lock_while_the_other_wins_the_lower_level", 5, 4,
                            holdsTheLockWhileTheOtherWins},
                      Order{"both_win_in_the_same_frame", 4, 5, bothWinInTheSameFrame},
                      Order{"both_win_the_same_level_in_the_same_frame", 4, 4, bothWinInTheSameFrame}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mw
