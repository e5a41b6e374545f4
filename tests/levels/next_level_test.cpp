// After a win the success panel's Next opens the next level in the same run, with the
// class-wide level state carried over; that level must play from its start as if opened anew.
// So must a level opened again by Restart: its briefing's card counts from none.
#include <gtest/gtest.h>

#include "bots/BotBase.h"
#include "engine/core/scene_manager.h"
#include "engine/core/settings_store.h"
#include "engine/render/renderers.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/TaskKit.h"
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

// The count that the card shows behind the briefing of the run that follows, before START.
TEST_F(NextLevel, TheCardBehindTheNextBriefingCountsFromNone) {
  struct Case {
    int level;
    int progress;        // where the run had got to
    const char* button;  // what the player pressed then
    int opens;
    const char* count;   // on the card of the run that opens, before START
  };
  const Case cases[] = {{3, 100, "Success/Restart", 3, "0 / 1 load"},
                        {6, 100, "Success/Next", 7, "0 / 1 pillar"},
                        {6, 50, "Paused/Restart", 6, "0 / 2 loads"},
                        {16, 100, "Success/Next", 17, "0 / 2 steps"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " " + c.button);
    world().settings().setInt("LevelOpen", c.level);
    load(c.level);
    rt().press("Mission/MD/LSB");
    rt().stepFrames(10);
    task::setProgress(c.progress);
    rt().stepFrames(2);
    if (c.progress == 100) {
      GameDialogs::ofMainCamera(world()).Dia_Success();
      rt().stepFrames(180);  // the interstitial comes up over the result
      rt().press("Advertisement/Close");
    } else {
      rt().press("controllers/pause");
    }
    rt().stepFrames(2);
    rt().press(std::string("Main Camera/Dialogs/") + c.button);
    rt().stepFrames(30);
    ASSERT_EQ(world().scenes().activeIndex(), c.opens);
    ASSERT_TRUE(rt().find("Mission/MD")->activeSelf()) << "still behind the briefing";
    EXPECT_EQ(rt().find("controllers/Count")->getComponent<TextMesh>()->text, c.count);
  }
}

}  // namespace
}  // namespace mw
