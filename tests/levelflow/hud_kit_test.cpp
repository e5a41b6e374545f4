// The step-hint line and the count on the progress card, on the level prefab with the HUD.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "levelflow/ProgressCount.h"
#include "levelflow/StepHint.h"
#include "tests/support/level_flow_test.h"

namespace mw::test {
namespace {

class HudKitTest : public LevelFlowTest {
 protected:
  StepHint& hint() { return *rt().find(StepHint::kPath)->getComponent<StepHint>(); }
  ProgressCount& counter() { return *rt().find("controllers")->getComponent<ProgressCount>(); }
  const std::string& count() { return rt().find("controllers/Count")->getComponent<TextMesh>()->text; }
  const Text& line() { return *rt().find("controllers/Hint/Text")->getComponent<Text>(); }
};

// The latest to speak is shown; taking a text back shows what was said before it, down to
// the scene's idle text.
TEST_F(HudKitTest, TheLatestHintIsShownAndTakingItBackShowsTheOneBefore) {
  extraObjects = R"(, { "name": "StepA", "active": false, "components": [ { "type": "HintWhileActive", "text": "Press DIG" } ] },
                     { "name": "StepB", "active": false, "components": [ { "type": "HintWhileActive", "text": "Drive to the flag" } ] })";
  load(4);
  hint().idle = "Drive over the mounds";
  frames(1);
  EXPECT_EQ(line().text, "Drive over the mounds");
  EXPECT_TRUE(hint().showing());

  rt().find("StepA")->setActive(true);
  frames(1);
  EXPECT_EQ(line().text, "Press DIG");
  StepHint::say(*level.clock, "The excavator is loading");
  rt().find("StepB")->setActive(true);
  frames(1);
  EXPECT_EQ(line().text, "Drive to the flag");
  rt().find("StepB")->setActive(false);
  frames(1);
  EXPECT_EQ(line().text, "The excavator is loading");
  StepHint::say(*level.clock, "The excavator is loading again");  // said again: still one entry
  StepHint::say(*level.clock, "");
  frames(1);
  EXPECT_EQ(line().text, "Press DIG");
  world().destroy(rt().find("StepA"));
  frames(2);
  EXPECT_EQ(line().text, "Drive over the mounds");

  hint().idle.clear();
  frames(1);
  EXPECT_FALSE(hint().showing()) << "nothing to say: no empty band";
  EXPECT_FALSE(rt().find(StepHint::kPath)->getComponent<Image>()->enabled());
}

// A panel that the pause hides and the resume brings back keeps its hint's place: an older
// step's text does not come back over a newer one. Taken back and said again after a new
// text, it is the latest again.
TEST_F(HudKitTest, APanelBroughtBackByTheResumeKeepsItsHintsPlace) {
  extraObjects = R"(, { "name": "Sliders", "components": [ { "type": "HintWhileActive", "text": "Drag ARM" } ] },
                     { "name": "Lamp", "active": false, "components": [ { "type": "HintWhileActive", "text": "Hooked" } ] })";
  load(4);
  hint().idle = "Drive over the mounds";
  level.dialogs->joyStick1 = rt().find("Sliders");
  frames(1);
  EXPECT_EQ(line().text, "Drag ARM");
  rt().find("Lamp")->setActive(true);
  frames(1);
  EXPECT_EQ(line().text, "Hooked");
  for (int pause = 0; pause < 2; ++pause) {
    pressOnHud(level.pause);
    EXPECT_FALSE(rt().find("Sliders")->activeSelf()) << "the pause hides the panel";
    level.dialogs->Btn_Resume();
    frames(1);
    EXPECT_TRUE(rt().find("Sliders")->activeSelf());
    EXPECT_EQ(line().text, "Hooked") << "after resume " << pause;
  }
  rt().find("Lamp")->setActive(false);
  frames(1);
  EXPECT_EQ(line().text, "Drag ARM");

  rt().find("Sliders")->setActive(false);
  StepHint::say(*level.clock, "Loading");
  rt().find("Sliders")->setActive(true);
  frames(1);
  EXPECT_EQ(line().text, "Drag ARM") << "said after a new text";
  StepHint::say(*level.clock, "");
  rt().find("Sliders")->setActive(false);
  frames(1);
  EXPECT_EQ(line().text, "Drive over the mounds") << "the idle text underneath";
}

// A step said by a routine or a late call, after the line's own late call, shows at once:
// a hand-over that takes one text back and says the next leaves no blank frame.
TEST_F(HudKitTest, AStepShowsInTheFrameItIsSaid) {
  load(4);
  frames(1);
  ASSERT_FALSE(hint().showing());
  StepHint::say(*level.clock, "Tipping...");
  EXPECT_TRUE(hint().showing());
  EXPECT_EQ(line().text, "Tipping...");
  StepHint::say(*level.clock, "");
  EXPECT_FALSE(hint().showing());
}

// It shows only while the clock runs: not before the level starts, nor under the pause, the
// help, a result dialog or times-up.
TEST_F(HudKitTest, TheHintShowsOnlyWhileTheClockRuns) {
  load(4);
  hint().idle = "Drive over the mounds";
  frames(1);
  ASSERT_TRUE(hint().showing());
  level.dialogs->Info();
  frames(1);
  EXPECT_FALSE(hint().showing()) << "help";
  level.dialogs->Cross();
  frames(1);
  EXPECT_TRUE(hint().showing());
  pressOnHud(level.pause);
  EXPECT_FALSE(hint().showing()) << "paused";
  level.dialogs->Btn_Resume();
  frames(1);
  level.clock->setEnabled(false);
  frames(1);
  EXPECT_FALSE(hint().showing()) << "before START";
  level.clock->setEnabled(true);
  frames(1);
  level.dialogs->Dia_Success();
  frames(1);
  EXPECT_FALSE(hint().showing()) << "won";
}

// Items count once the task has hidden, destroyed or spent them, or their marker where the
// item stays; a destroyed one still counts in all.
TEST_F(HudKitTest, TheCardCountsTheItemsTheTaskHasUsedUp) {
  extraObjects = R"(, { "name": "Items", "children": [
      { "name": "a" }, { "name": "b" }, { "name": "c", "components": [ { "type": "BoxCollider" } ] },
      { "name": "d" } ] },
    { "name": "Heaps", "children": [ { "name": "h1", "children": [ { "name": "Marker" } ] },
                                     { "name": "h2", "children": [ { "name": "Marker" } ] } ] })";
  load(4);
  frames(1);
  EXPECT_EQ(count(), "") << "no count unless the level has one";
  counter().unit = "mounds";
  counter().items = rt().find("Items");
  frames(1);
  EXPECT_EQ(count(), "0 / 4 mounds");
  rt().find("Items/a")->setActive(false);
  world().destroy(rt().find("Items/b"));
  rt().find("Items/c")->getComponent<BoxCollider>()->setEnabled(false);
  frames(2);
  EXPECT_EQ(count(), "3 / 4 mounds");
  EXPECT_EQ(counter().done(), 3);
  EXPECT_EQ(counter().of(), 4);

  load(4);
  counter().items = rt().find("Heaps");
  counter().doneChild = "Marker";
  counter().unit = "heaps";
  rt().find("Heaps/h2/Marker")->setActive(false);
  frames(1);
  EXPECT_EQ(count(), "1 / 2 heaps");
}

TEST_F(HudKitTest, WithoutItemsTheCardCountsStepsOfTheProgress) {
  load(6);
  frames(1);
  ProgressCount& c = counter();
  c.unit = "loads";
  c.total = 2;
  c.percentEach = 50;
  for (auto [percent, shown] : {std::pair{0, "0 / 2 loads"}, std::pair{49, "0 / 2 loads"}, std::pair{50, "1 / 2 loads"},
                                std::pair{100, "2 / 2 loads"}, std::pair{150, "2 / 2 loads"}}) {
    TimeController::Percentage = percent;
    frames(1);
    EXPECT_EQ(count(), shown) << percent;
  }
}

}  // namespace
}  // namespace mw::test
