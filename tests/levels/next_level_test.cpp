// After a win the success panel's Next opens the next level in the same run, with the
// class-wide level state carried over; that level must play from its start as if opened anew.
#include <gtest/gtest.h>

#include "bots/BotBase.h"
#include "engine/core/scene_manager.h"
#include "engine/core/settings_store.h"
#include "levelflow/TimeController.h"
#include "tests/support/level_test.h"

namespace mw {
namespace {

using NextLevel = test::LevelTest;

TEST_F(NextLevel, AfterAWinNextOpensTheNextLevelAndItCanBeWon) {
  load(4);
  for (int level : {4, 5, 6}) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_EQ(world().scenes().activeIndex(), level);
    auto bot = makeLevelBot("level" + std::to_string(level));
    auto* player = dynamic_cast<BotBase*>(bot.get());
    ASSERT_NE(player, nullptr);
    rt().setBot(std::move(bot));
    for (int frame = 0; frame < 300 * 60 && !player->finished(); ++frame) rt().step();
    ASSERT_TRUE(player->finished()) << "stuck at " << TimeController::Percentage << "%";
    rt().setBot(nullptr);
    rt().stepFrames(180);  // the interstitial comes up over the result
    ASSERT_NE(world().findPathAny("Advertisement"), nullptr);
    rt().press("Advertisement/Close");
    rt().stepFrames(2);
    rt().press("Main Camera/Dialogs/Success/Next");
    rt().stepFrames(2);
  }
  EXPECT_EQ(world().scenes().activeIndex(), 7);
  EXPECT_EQ(world().settings().getInt("LevelOpen"), 6);
}

}  // namespace
}  // namespace mw
