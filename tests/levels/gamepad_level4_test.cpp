// Level 4 won with a game controller alone: the level's bot with the pad in its hands
// (triggers, stick, A), no press on the screen's pads or keyboard key of its own.
#include <gtest/gtest.h>

#include "bots/BotBase.h"
#include "engine/runtime/level_bot.h"
#include "levelflow/TimeController.h"
#include "tests/support/level_test.h"

namespace mw {
namespace {

class GamepadLevel4 : public test::LevelTest {};

TEST_F(GamepadLevel4, TheRollerIsDrivenToTheWinWithThePad) {
  load("level4");
  auto bot = makeLevelBot("level4/gamepad");
  ASSERT_NE(bot, nullptr);
  auto* player = dynamic_cast<BotBase*>(bot.get());
  rt().setBot(std::move(bot));
  int mouseOnPads = 0;
  for (int frame = 0; frame < 350 * 60 && !player->finished(); ++frame) {
    rt().step();
    for (const InputEvent& e : rt().lastFrameInput())
      if (e.kind == InputEvent::Kind::MouseDown && TimeController::Percentage > 0) ++mouseOnPads;
  }
  ASSERT_TRUE(player->finished()) << "progress " << TimeController::Percentage;
  EXPECT_EQ(mouseOnPads, 0) << "after START, only the pad";
  EXPECT_LT(player->secondsToWin(), 0.6 * 350);
  std::cout << "level 4 won with the pad in " << player->secondsToWin() << " s (" << player->framesToWin()
            << " frames)\n";
}

}  // namespace
}  // namespace mw
