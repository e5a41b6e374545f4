// Level 3 as its player sees it while the bot plays it.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/renderers.h"
#include "engine/runtime/runtime.h"
#include "tests/support/level_test.h"

namespace mw {
namespace {

using Level3Scene = test::LevelTest;

// While the excavator loads the dumper the card reads 0 % and nothing pops; once the dumper
// tips, the card counts the unloading up, never down, to 100 %.
TEST_F(Level3Scene, TheCardShowsOnlyTheUnloadingAndNeverGoesBack) {
  load(3);
  rt().setBot(makeLevelBot("level3"));
  const TextMesh& card = *rt().find("controllers/Progress")->getComponent<TextMesh>();
  GameObject* pop = rt().find("controllers/ProgressPop");
  GameObject* pour = rt().find("Dumper/Back/Pour");
  bool poured = false;
  int shown = 0, framesLoading = 0;
  for (int frame = 0; frame < 300 * 60 && !rt().bot()->finished(); ++frame) {
    rt().step();
    poured = poured || pour->activeInHierarchy();
    const int now = std::stoi(card.text);
    EXPECT_GE(now, shown) << "frame " << frame << ": " << card.text;
    shown = now;
    if (!poured) {
      ++framesLoading;
      EXPECT_EQ(card.text, "0%") << "frame " << frame;
      EXPECT_FALSE(pop->activeSelf()) << "frame " << frame;
    }
  }
  ASSERT_TRUE(rt().bot()->finished());
  EXPECT_GT(framesLoading, 60 * 10) << "the loading was watched";
  EXPECT_EQ(card.text, "100%");
}

}  // namespace
}  // namespace mw
