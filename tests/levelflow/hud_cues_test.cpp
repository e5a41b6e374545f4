// The progress pop and the sound switch.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/core/settings_store.h"
#include "engine/render/renderers.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"
#include "levelflow/SettingsKeys.h"
#include "levelflow/SoundSwitch.h"
#include "levelflow/TimeController.h"
#include "levelflow/classes.h"

namespace mw {
namespace {

// Loads a scene with just the progress pop and the sound switch and runs one step. The level state
// is reset first because values such as TimeController::Percentage are static and would carry over
// from an earlier test.
std::unique_ptr<Runtime> hud() {
  registerLevelflowClasses();
  resetLevelState();
  auto rt = std::make_unique<Runtime>();
  EXPECT_TRUE(rt->loadSceneJson(R"({"scene":"hud","objects":[
    {"name":"HUD","components":[{"type":"ProgressPop","pop":"HUD/Pop:TextMesh","duration":1}],
     "children":[{"name":"Pop","components":[{"type":"TextMesh","text":""}]}]},
    {"name":"Switch","components":[{"type":"SoundSwitch","label":"Panel:Text"}]},
    {"name":"Panel","components":[{"type":"RectTransform"},{"type":"Text","text":""}]}]})"))
      << rt->lastError();
  rt->step();
  return rt;
}

TEST(ProgressPop, ShowsEachRiseAndFadesOut) {
  auto rt = hud();
  GameObject* pop = rt->find("HUD/Pop");
  EXPECT_FALSE(pop->activeSelf());

  TimeController::Percentage = 3;
  rt->step();
  ASSERT_TRUE(pop->activeSelf());
  EXPECT_EQ(pop->getComponent<TextMesh>()->text, "+3 %");
  // Seventy steps outlast the pop's duration of 1, so it has hidden itself by then.
  rt->stepFrames(70);
  EXPECT_FALSE(pop->activeSelf());

  TimeController::Percentage = 84;
  rt->step();
  // The pop from the rise to 84 is still showing. The text must give the newest rise alone, 100 -
  // 84 = 16, and not a sum since the pop appeared.
  TimeController::Percentage = 100;  // the last mound jumps to 100
  rt->step();
  EXPECT_EQ(pop->getComponent<TextMesh>()->text, "+16 %");

  TimeController::Percentage = 0;  // a new level starts: no pop for a fall
  // Long enough for the +16 pop to run out as well, so a pop still visible here could only come
  // from the fall to 0.
  rt->stepFrames(70);
  EXPECT_FALSE(pop->activeSelf());
}

TEST(SoundSwitch, TogglesTheSoundAndKeepsTheChoice) {
  auto rt = hud();
  AudioSystem& audio = *rt->world().system<AudioSystem>();
  auto* label = rt->find("Panel")->getComponent<Text>();
  EXPECT_FALSE(audio.muted());
  EXPECT_EQ(label->text, "SOUND: ON");

  InputEvent m{InputEvent::Kind::KeyDown};
  m.key = Key::M;
  rt->pushInput(m);
  rt->step();
  EXPECT_TRUE(audio.muted());
  // The key stores the silent state, so 1 means muted and 0 means audible.
  EXPECT_EQ(rt->world().settings().getInt(SettingsKeys::soundOff), 1);
  EXPECT_EQ(label->text, "SOUND: OFF");

  // The next scene starts silent too.
  audio.setMuted(false);
  // The sound was switched on by hand just before, so only the stored choice can mute it again.
  // This switch has no label, which also checks that starting and toggling work without one.
  ASSERT_TRUE(rt->loadSceneJson(R"({"scene":"next","objects":[{"name":"S","components":[{"type":"SoundSwitch"}]}]})"));
  rt->step();
  EXPECT_TRUE(audio.muted());
  rt->find("S")->getComponent<SoundSwitch>()->Toggle();
  EXPECT_FALSE(audio.muted());
  EXPECT_EQ(rt->world().settings().getInt(SettingsKeys::soundOff), 0);
}

}  // namespace
}  // namespace mw
