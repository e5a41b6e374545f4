// Level 3's dumper once the excavator has loaded it: its pads, TIP / CLOSE button and the
// step-hint line go under the pause panel and the result dialogs, and it stands still while its body
// turns.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "driving/CarController.h"
#include "engine/core/settings_store.h"
#include "engine/runtime/runtime.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/StepHint.h"
#include "levelflow/TimeController.h"
#include "tests/support/level_test.h"

namespace mw {
namespace {

class Level3Dumper : public test::LevelTest {
 protected:
  void SetUp() override {
    test::LevelTest::SetUp();
    world().settings().setInt("LevelOpen", 2);
    load(3);
    rt().step();
    rt().press("Mission/MD/LSB");
    rt().stepFrames(10);
  }
  /// DIG, then the frames until the loaded dumper is handed over.
  void handOver() {
    rt().press("ExcavatorHUD/Joystick");
    for (int i = 0; i < 60 * 60 && !handedOver(); ++i) rt().step();
    ASSERT_TRUE(handedOver());
  }
  bool handedOver() {
    GameObject* d = rt().find("Dumper");
    return d->activeInHierarchy() && d->getComponent<CarController>()->enabled() && shown("HandOver/Pads");
  }
  bool shown(const char* path) { return rt().find(path)->activeInHierarchy(); }
  void key(Key k, bool down) {
    InputEvent e{down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp};
    e.key = k;
    rt().pushInput(e);
  }
  vec3 dumperAt() { return rt().find("Dumper")->transform().position(); }
  static constexpr const char* kPanel[] = {"HandOver/Pads", "HandOver/DumperButton"};
  bool hintShown() { return rt().find(StepHint::kPath)->getComponent<StepHint>()->showing(); }
};

TEST_F(Level3Dumper, ItsControlsGoUnderThePausePanelAndComeBack) {
  handOver();
  EXPECT_TRUE(hintShown());
  rt().press("controllers/pause");
  rt().stepFrames(2);
  ASSERT_TRUE(shown("Main Camera/Dialogs/Paused"));
  for (const char* part : kPanel) EXPECT_FALSE(shown(part)) << part;
  EXPECT_FALSE(hintShown());
  rt().press("Main Camera/Dialogs/Paused/Resume");
  rt().stepFrames(2);
  for (const char* part : kPanel) EXPECT_TRUE(shown(part)) << part;
  EXPECT_TRUE(hintShown());
  EXPECT_FALSE(shown("ExcavatorHUD")) << "the excavator's part of the panel stays put away";
}

TEST_F(Level3Dumper, APauseBeforeTheHandOverDoesNotBringThemEarly) {
  rt().press("controllers/pause");
  rt().stepFrames(2);
  EXPECT_FALSE(shown("ExcavatorHUD"));
  rt().press("Main Camera/Dialogs/Paused/Resume");
  rt().stepFrames(2);
  EXPECT_TRUE(shown("ExcavatorHUD/Joystick"));
  EXPECT_FALSE(shown("HandOver"));
}

TEST_F(Level3Dumper, ItsControlsGoUnderTheResultDialogs) {
  handOver();
  rt().find("Main Camera")->getComponent<GameDialogs>()->Dia_TimesUp();
  rt().stepFrames(2);
  for (const char* part : kPanel) EXPECT_FALSE(shown(part)) << part;
  EXPECT_FALSE(hintShown());
}

TEST_F(Level3Dumper, ItStandsStillWhileItsBodyTipsAndDrivesOnceItIsUp) {
  handOver();
  rt().stepFrames(30);
  rt().press("HandOver/DumperButton");  // TIP
  rt().step();
  const vec3 before = dumperAt();
  key(Key::W, true);
  rt().stepFrames(90);
  EXPECT_LT(glm::length(dumperAt() - before), 0.05f) << "gas held while the body turns";
  EXPECT_FALSE(TimeController::isDroping);
  rt().stepFrames(150);
  ASSERT_TRUE(TimeController::isDroping) << "the body is up and pouring";
  const vec3 up = dumperAt();
  rt().stepFrames(90);
  key(Key::W, false);
  EXPECT_GT(glm::length(dumperAt() - up), 0.3f) << "driving on while tipped spreads the mud";
}

}  // namespace
}  // namespace mw
