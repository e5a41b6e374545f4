// The one level-state reset reaches every class-wide field the game's classes declare.
#include <gtest/gtest.h>

#include "driving/CarController.h"
#include "driving/Rotation.h"
#include "engine/runtime/runtime.h"
#include "frontend/BgSoundScript.h"
#include "frontend/LevelSelection1.h"
#include "frontend/Mybutton.h"
#include "frontend/excavatorselectionscript.h"
#include "engine/packages/ads/ads.h"
#include "levelflow/AdControl.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/LevelState.h"
#include "levelflow/TimeController.h"
#include "tests/support/level_test.h"

namespace mw {
namespace {

using LevelState = test::LevelTest;

// Each field is first moved off its first-use value and checked once after resetLevelState. A
// field the reset misses therefore keeps the odd value and fails here. A new class-wide field
// needs a line in both halves.
TEST_F(LevelState, ResetRestoresEveryClassWideFieldToItsFirstUseValue) {
  Runtime& rt = this->rt();
  TimeController::isTimeOver = TimeController::isGamePaused = true;
  TimeController::controlltilt = TimeController::controllbutton = TimeController::controllsteer = true;
  // This flag rests at true, so the value that shows a missed reset is false. Rotation::stopsteer
  // below works the same way.
  TimeController::isfirsttime = false;
  TimeController::isDroping = true;
  TimeController::stoneCounter = 7;
  TimeController::Percentage = 55;
  GameDialogs::isCar = GameDialogs::restartcar = true;
  CarController::apply_gas = CarController::apply_brakes = CarController::touchDown = true;
  Rotation::stopsteer = false;
  LevelSelection1::levelNum = 9;
  excavatorselectionscript::sel = true;
  // The first-use value is 1, not 0, so a reset that merely zeroed the number would fail the
  // check.
  excavatorselectionscript::bus = 2;
  BgSoundScript::survivor = rt.world().createObject("music");
  Mybutton::mybutton = std::make_shared<Mybutton>();
  // The ad requests below are made only once the world is known to have the ad system; the
  // assertion ends the test otherwise.
  ASSERT_TRUE(rt.world().system<ads::AdSdk>());
  AdControl::RequestInterstitial();
  AdControl::RequestBanner();
  // Both ad pointers must be set before the reset, or the null checks at the end would pass
  // without the reset doing anything.
  ASSERT_TRUE(AdControl::interstitial && AdControl::bannerView);

  resetLevelState();

  EXPECT_FALSE(TimeController::isTimeOver);
  EXPECT_FALSE(TimeController::isGamePaused);
  EXPECT_FALSE(TimeController::controlltilt);
  EXPECT_FALSE(TimeController::controllbutton);
  EXPECT_FALSE(TimeController::controllsteer);
  EXPECT_TRUE(TimeController::isfirsttime);
  EXPECT_FALSE(TimeController::isDroping);
  EXPECT_EQ(TimeController::stoneCounter, 0);
  EXPECT_EQ(TimeController::Percentage, 0);
  EXPECT_FALSE(GameDialogs::isCar);
  EXPECT_FALSE(GameDialogs::restartcar);
  EXPECT_FALSE(CarController::apply_gas);
  EXPECT_FALSE(CarController::apply_brakes);
  EXPECT_FALSE(CarController::touchDown);
  EXPECT_TRUE(Rotation::stopsteer);
  EXPECT_EQ(LevelSelection1::levelNum, 0);
  EXPECT_FALSE(excavatorselectionscript::sel);
  EXPECT_EQ(excavatorselectionscript::bus, 1);
  EXPECT_EQ(BgSoundScript::survivor.get(), nullptr);
  EXPECT_EQ(Mybutton::mybutton, nullptr);
  EXPECT_EQ(AdControl::interstitial, nullptr);
  EXPECT_EQ(AdControl::bannerView, nullptr);
}

}  // namespace
}  // namespace mw
