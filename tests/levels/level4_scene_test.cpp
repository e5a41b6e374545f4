// The level 4 scene as its site plan and the level flow expect it.
#include <gtest/gtest.h>

#include <string>

#include "driving/CarController.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime/runtime.h"
#include "engine/render/renderers.h"
#include "engine/ui/ui.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/StepHint.h"
#include "levelflow/TimeController.h"
#include "tasks/earthworks/smoothSand.h"
#include "tests/support/level_test.h"

namespace mw {
namespace {

using Level4Scene = test::LevelTest;

// A press on the mission panel's start button, as a player gives it, and the short load after.
void pressStart(Runtime& rt) {
  // The ten frames let the panel close and the level objects come in; the checks that follow a
  // start rely on them.
  rt.press("Mission/MD/LSB");
  rt.stepFrames(10);
}

// Counts the one-shot sounds started by the panel's audio source: the count must rise while the
// text types and stand still once start is pressed.
TEST_F(Level4Scene, StartPressedWhileTheTextTypesEndsTheTypingAndItsSound) {
  Runtime& rt = this->rt();
  ASSERT_TRUE(rt.loadScene(4)) << rt.lastError();
  rt.stepFrames(60);
  auto* sound = rt.find("Mission/MD")->getComponent<AudioSource>();
  ASSERT_NE(sound, nullptr);
  // Shows that typing was under way; without it the final comparison would also hold for a panel
  // that never made a sound.
  EXPECT_GT(sound->oneShotsStarted(), 5);
  pressStart(rt);
  // Read after the load frames of pressStart, so a sound started during them does not count as
  // typing that went on.
  const int typed = sound->oneShotsStarted();
  rt.stepFrames(600);
  EXPECT_EQ(sound->oneShotsStarted(), typed);
}

TEST_F(Level4Scene, SitePlanAndWiring) {
  Runtime& rt = this->rt();
  ASSERT_TRUE(rt.loadScene(4)) << rt.lastError();
  rt.step();
  pressStart(rt);

  GameObject* roller = rt.find("Roller");
  ASSERT_NE(roller, nullptr);
  auto* sand = roller->getComponent<smoothSand>();
  ASSERT_NE(sand, nullptr);
  for (int n = 1; n <= 28; ++n) {
    const std::string name = "mud" + std::to_string(n);
    const int col = (n - 1) % 4, row = (n - 1) / 4;
    GameObject* mound = rt.world().find(name);
    ASSERT_NE(mound, nullptr) << name;
    EXPECT_EQ(sand->sand[static_cast<std::size_t>(n - 1)].get(), mound) << name;
    vec3 p = mound->transform().position();
    EXPECT_FLOAT_EQ(p.x, (float(col) - 1.5f) * 12) << name;
    EXPECT_FLOAT_EQ(p.y, 0) << name;
    // Rows closer than the columns: the next mound of a column is always the nearest ahead.
    EXPECT_FLOAT_EQ(p.z, -30 + float(row) * 9) << name;
    EXPECT_EQ(mound->transform().localScale(), vec3(4, 3, 4)) << name;
    // A dome like the one drawn, centred on the ground: its base stays there at any height,
    // and a roller that meets it off centre slides round it instead of catching on a corner.
    auto* dome = mound->getComponent<MeshCollider>();
    ASSERT_NE(dome, nullptr) << name;
    EXPECT_EQ(dome->mesh, "sphere") << name;
    EXPECT_EQ(dome->center, vec3(0)) << name;
    EXPECT_EQ(dome->size, mound->getComponent<MeshRenderer>()->size) << name;
    ASSERT_TRUE(sand->indi[static_cast<std::size_t>(n - 1)]) << name;
    ASSERT_TRUE(sand->patch[static_cast<std::size_t>(n - 1)]) << name;
    EXPECT_FALSE(sand->patch[static_cast<std::size_t>(n - 1)]->activeSelf()) << name;
  }
  EXPECT_EQ(rt.world().find("mud16")->transform().position(), vec3(18, 0, -3));

  vec3 start = roller->transform().position();
  EXPECT_NEAR(start.x, rt.world().find("mud1")->transform().position().x, 0.01) << "lined up with the first column";
  EXPECT_NEAR(start.z, -50, 0.01);
  EXPECT_GT(roller->transform().forward().z, 0.999f);

  auto* car = roller->getComponent<CarController>();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->tyre.size(), 4u) << "drums and tyres spin with the wheels";
  EXPECT_TRUE(car->GasPad && car->BreakPad && car->GearPad && car->hcamera);

  auto* clock = rt.find("Main Camera")->getComponent<TimeController>();
  EXPECT_NEAR(clock->timeToCompleteLevel, 350, 0.2);
  rt.stepFrames(60);
  EXPECT_EQ(rt.find("controllers/Cash")->getComponent<TextMesh>()->text, "500$");
}

// The pads live under their own camera, outside the dialogs' canvas: the dialogs hide them
// with the rest of the control panel, so nothing shows or answers through a dialog.
// Turned away from every mound, the arrow would point at the camera: the hint line says the
// next mound is behind and how to get round to it, and takes that back once it is ahead.
TEST_F(Level4Scene, TheHintLineSaysWhenTheNextMoundIsBehindTheRoller) {
  Runtime& rt = this->rt();
  ASSERT_TRUE(rt.loadScene(4)) << rt.lastError();
  rt.step();
  pressStart(rt);
  const StepHint& hint = *rt.find(StepHint::kPath)->getComponent<StepHint>();
  EXPECT_EQ(hint.text(), "Drive over the mounds to flatten them");
  Transform& roller = rt.find("Roller")->transform();
  const quat facing = roller.rotation();
  roller.setRotation(facing * glm::angleAxis(glm::radians(180.0f), vec3(0, 1, 0)));
  rt.step();
  EXPECT_EQ(hint.text(), "The next mound is behind you: steer round in a wide turn");
  roller.setRotation(facing);
  rt.step();
  EXPECT_EQ(hint.text(), "Drive over the mounds to flatten them");
}

// The pads live under their own camera, outside the dialogs' canvas: the dialogs hide them
// with the rest of the control panel, so nothing shows or answers through a dialog.
TEST_F(Level4Scene, DialogsHideThePadsAndResumeBringsThemBack) {
  Runtime& rt = this->rt();
  ASSERT_TRUE(rt.loadScene(4)) << rt.lastError();
  rt.stepFrames(2);
  pressStart(rt);
  GameObject* pads = rt.find("Pads");
  ASSERT_NE(pads, nullptr);
  EXPECT_TRUE(pads->activeSelf());

  rt.press("controllers/pause");
  rt.stepFrames(2);
  // Asserted rather than expected, because hidden pads say nothing about the pause dialog unless
  // that dialog is really open.
  ASSERT_TRUE(rt.find("Main Camera/Dialogs/Paused")->activeSelf());
  EXPECT_FALSE(pads->activeSelf()) << "paused";
  rt.press("Main Camera/Dialogs/Paused/Resume");
  rt.stepFrames(2);
  EXPECT_TRUE(pads->activeSelf()) << "resumed";

  rt.press("Main Camera/HUD/Info");
  rt.stepFrames(2);
  EXPECT_FALSE(pads->activeSelf()) << "how-to-play panel";
  rt.press("Main Camera/Dialogs/Info/Close");
  rt.stepFrames(2);
  EXPECT_TRUE(pads->activeSelf()) << "how-to-play panel closed";

  // Calls the success dialog directly, so the pads can be checked without levelling the mounds
  // first.
  rt.find("Main Camera")->getComponent<GameDialogs>()->Dia_Success();
  rt.step();
  EXPECT_FALSE(pads->activeSelf()) << "won";
}

// The interstitial goes over a result dialog; a press aimed at one of the dialog's buttons
// while it shows must not land on one of the advertisement's own, at any screen size.
TEST_F(Level4Scene, TheInterstitialsButtonsStayClearOfTheDialogButtons) {
  using Dialog = void (GameDialogs::*)();
  struct Case {
    const char* panel;
    Dialog open;
  };
  const Case cases[] = {{"Success", &GameDialogs::Dia_Success},
                        {"Failed", &GameDialogs::Dia_Failed},
                        {"TimesUp", &GameDialogs::Dia_TimesUp},
                        {"GameOver", &GameDialogs::Dia_GameOver}};
  auto buttonsUnder = [](GameObject* root) {
    std::vector<GameObject*> found, open{root};
    while (!open.empty()) {
      GameObject* o = open.back();
      open.pop_back();
      if (o->getComponent<Button>()) found.push_back(o);
      for (GameObject* c : o->children()) open.push_back(c);
    }
    return found;
  };
  auto overlap = [](vec4 a, vec4 b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
  };
  for (glm::ivec2 size : {glm::ivec2(800, 480), glm::ivec2(1280, 720), glm::ivec2(1920, 1080)}) {
    for (const Case& c : cases) {
      Runtime& rt = this->rt();
      ASSERT_TRUE(rt.loadScene(4)) << rt.lastError();
      rt.world().setScreenSize(size.x, size.y);
      rt.step();
      pressStart(rt);
      rt.stepFrames(120);  // the interstitial loads
      (rt.find("Main Camera")->getComponent<GameDialogs>()->*c.open)();
      rt.step();
      GameObject* ad = rt.world().findPathAny("Advertisement");
      ASSERT_NE(ad, nullptr) << c.panel << ": shown over the dialog";
      std::vector<GameObject*> adButtons = buttonsUnder(ad);
      std::vector<GameObject*> dialogButtons = buttonsUnder(rt.find(std::string("Main Camera/Dialogs/") + c.panel));
      ASSERT_GE(adButtons.size(), 2u);
      ASSERT_GE(dialogButtons.size(), 2u) << c.panel;
      for (GameObject* a : adButtons)
        for (GameObject* d : dialogButtons)
          EXPECT_FALSE(overlap(a->getComponent<RectTransform>()->screenRect(), d->getComponent<RectTransform>()->screenRect()))
              << size.x << "x" << size.y << ": the ad's " << a->name << " over " << c.panel << "/" << d->name;
      rt.world().destroy(ad);  // the stand-in outlives the scene, as a real one would
    }
  }
}

}  // namespace
}  // namespace mw
