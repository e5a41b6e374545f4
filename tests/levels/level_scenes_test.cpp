// What every level scene must offer, whatever its task.
#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "tests/support/level_test.h"

namespace mw {
namespace {

using LevelScenes = test::LevelTest;

// Only the last level's success panel goes without Next: there is no level after it.
TEST_F(LevelScenes, EveryLevelButTheLastOffersNext) {
  Runtime& rt = this->rt();
  for (int level = 3; level <= 17; ++level) {
    ASSERT_TRUE(rt.loadScene(level)) << rt.lastError();
    GameObject* next = rt.find("Main Camera/Dialogs/Success/Next");
    ASSERT_NE(next, nullptr) << "level " << level;
    EXPECT_EQ(next->activeSelf(), level != 17) << "level " << level;
    ASSERT_NE(rt.find("controllers/pause"), nullptr) << "level " << level;
  }
}

}  // namespace
}  // namespace mw
