// The mission panel: the level waits behind it until its start button is pressed, and the
// level's mission text types itself in, one character and one typing sound per step.
#include "engine/audio/audio_source.h"
#include "levelflow/LevelStart.h"
#include "levelflow/Missions.h"
#include "tests/support/level_flow_test.h"

namespace mw::test {
namespace {

// The level with the mission prefab in front, set up as a scene holds it at load: the clock
// switched off, the vehicle, the view button, the joysticks, the clock and cash displays
// hidden, and the pause button's collider off.
class LevelStartTest : public LevelFlowTest {
 protected:
  void openLevel(int number) {
    extraObjects = R"(, { "prefab": "mission", "name": "Mission", "override": { "LevelStart": { "car": "Car" } } })";
    load(number);
    level.clock->setEnabled(false);
    level.pause->getComponent<BoxCollider>()->setEnabled(false);
    for (GameObject* o : {level.car, level.views[0], level.joysticks[0], level.joysticks[1],
                          &level.clockText->gameObject(), &level.cashText->gameObject()})
      o->setActive(false);

    md = rt().find("Mission/MD");
    startButton = rt().find("Mission/MD/LSB");
    loadingSign = rt().find("Mission/Loading");
    text = rt().find("Mission/MD/MissionText")->getComponent<TextMesh>();
    start = rt().find("Mission")->getComponent<LevelStart>();
    sound = md->getComponent<AudioSource>();
    missions = md->getComponent<Missions>();
  }

  GameObject* md = nullptr;
  GameObject* startButton = nullptr;
  GameObject* loadingSign = nullptr;
  TextMesh* text = nullptr;
  LevelStart* start = nullptr;
  AudioSource* sound = nullptr;
  Missions* missions = nullptr;
};

TEST_F(LevelStartTest, ClockWaitsForTheStartButtonAndAPressBesideItDoesNothing) {
  openLevel(4);
  frames(1);
  EXPECT_TRUE(md->activeSelf());
  const std::string shownAtLoad = level.clockText->text;
  seconds(3);
  EXPECT_EQ(level.clock->timeToCompleteLevel, 0);
  EXPECT_EQ(level.clockText->text, shownAtLoad) << "the clock has not written";
  pressOnHud(level.pause);  // its collider is off: no pause before the level runs
  EXPECT_FALSE(level.paused->activeSelf());

  vec3 beside = level.hudCamera->worldToScreenPoint(startButton->transform().position() + vec3(1.6f, 0, 0));
  click({beside.x, beside.y});
  frames(10);
  EXPECT_TRUE(md->activeSelf());
  EXPECT_FALSE(loadingSign->activeSelf());
  EXPECT_FALSE(level.clock->enabled());

  pressOnHud(startButton);
  EXPECT_FALSE(md->activeSelf());
  EXPECT_TRUE(loadingSign->activeSelf());
  EXPECT_FALSE(level.car->activeSelf());
  seconds(0.1f);
  EXPECT_FALSE(loadingSign->activeSelf());
  for (GameObject* o : {level.car, level.views[0], level.joysticks[0], level.joysticks[1],
                        &level.clockText->gameObject(), &level.cashText->gameObject()})
    EXPECT_TRUE(o->activeSelf()) << o->name;
  EXPECT_TRUE(level.pause->getComponent<BoxCollider>()->enabled());
  EXPECT_TRUE(level.clock->enabled());

  seconds(1);
  EXPECT_EQ(level.clockText->text, "348 / 350");
  pressOnHud(level.pause);
  EXPECT_TRUE(level.paused->activeSelf());
}

TEST_F(LevelStartTest, LevelStartResetsTheLevelStateWhenTheButtonIsPressed) {
  openLevel(4);
  frames(1);
  TimeController::Percentage = 40;  // what a task might leave before the level runs
  TimeController::isGamePaused = true;
  pressOnHud(startButton);
  seconds(0.2f);
  EXPECT_EQ(TimeController::Percentage, 0);
  EXPECT_FALSE(TimeController::isGamePaused);
}

TEST_F(LevelStartTest, WithoutAPauseButtonTheLevelStillStartsAndTheLogSaysWhy) {
  openLevel(4);
  level.pause->tag = "Untagged";
  frames(1);
  pressOnHud(startButton);
  seconds(0.2f);
  EXPECT_TRUE(level.car->activeSelf());
  EXPECT_TRUE(level.clock->enabled());
  bool named = false;
  for (const auto& line : Log::recent()) named |= line.find("tagged \"pause\"") != std::string::npos;
  EXPECT_TRUE(named);
}

TEST_F(LevelStartTest, MissionTextTypesOneCharacterPerStepWithItsSound) {
  openLevel(3);
  const std::string mission = "Unload the mud from dumper.";
  ASSERT_EQ(mission.size(), 27u);
  frames(1);
  EXPECT_TRUE(text->gameObject().activeSelf());
  EXPECT_EQ(missions->mission1, mission);
  EXPECT_EQ(text->text, "");

  seconds(1.0f);
  EXPECT_EQ(text->text, mission.substr(0, 10));
  EXPECT_EQ(sound->oneShotsStarted(), 10);
  seconds(1.7f);
  EXPECT_EQ(text->text, mission);
  EXPECT_EQ(sound->oneShotsStarted(), 27);
  EXPECT_FALSE(missions->isMissionTyping);
  seconds(0.1f);  // the last step types nothing and ends the typing
  EXPECT_TRUE(missions->isMissionTyping);
  EXPECT_EQ(sound->oneShotsStarted(), 28);
  seconds(2);
  EXPECT_EQ(text->text, mission);
  EXPECT_EQ(sound->oneShotsStarted(), 28);
}

TEST_F(LevelStartTest, EachLevelTypesTheTextOfItsOwnNumber) {
  const std::pair<int, const char*> table[] = {
      {2, "Operate the excavator and put all \nthe mud in the dumper. Drive the \ndumper to construction site."},
      {4, "Drive the roller and smooth the \nmud on the construction surface."},
      {16, "Go to tile shop and select a Tile for \nyour home. And go back to the house \nand apply the tile. Use the "
           "dumper \nto drive."},
      {17, nullptr},
      {1, nullptr}};
  for (auto [number, mission] : table) {
    if (mission) EXPECT_STREQ(Missions::missionFor(number), mission) << number;
    else EXPECT_EQ(Missions::missionFor(number), nullptr) << number;
  }

  openLevel(17);  // no text: nothing types, nothing sounds
  seconds(1);
  EXPECT_FALSE(text->gameObject().activeSelf());
  EXPECT_EQ(sound->oneShotsStarted(), 0);
}

}  // namespace
}  // namespace mw::test
