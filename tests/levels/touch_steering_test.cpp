// On a touch screen one finger holds the gas, so the CarController vehicles steer the way SET
// chooses, as the car package's do: by tilting the device, or with a second finger on a left
// or right pad. The word under SET says which mode is on, and the hints name what to touch.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/game_classes.h"
#include "driving/CarController.h"
#include "driving/Rotation.h"
#include "engine/render/renderers.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "levelflow/HintWhileActive.h"
#include "levelflow/LevelState.h"
#include "tests/support/level_test.h"

namespace mw {
namespace {

class TouchSteering : public test::LevelTest {
 protected:
  RuntimeOptions options() const override {
    RuntimeOptions o;
    o.platform = kPlatformAndroid;
    return o;
  }
  void startLevel(int level) {
    load(level);
    rt().press("Mission/MD/LSB");
    rt().stepFrames(10);
  }
  /// Scripted input lines, their frames counted from the next one.
  void play(const std::vector<std::string>& lines) {
    std::vector<ScriptedInput> script;
    for (const std::string& line : lines) {
      ScriptedInput s;
      std::string error;
      const std::string text = "{\"frame\": " +
                               std::to_string(rt().nextFrame() + std::stoll(line.substr(0, line.find(' ')))) + ", " +
                               line.substr(line.find(' ') + 1) + "}";
      ASSERT_TRUE(parseInputLine(text, s, error)) << text << ": " << error;
      script.push_back(s);
    }
    rt().addScript(std::move(script));
  }
  /// SET, then one of the modes it opens.
  void choose(const char* mode) {
    play({"0 \"press\": \"controllers/settings\""});
    rt().stepFrames(30);
    play({std::string("0 \"press\": \"controllers/") + mode + "\""});
    rt().stepFrames(5);
  }
  /// The mode SET's label names under the word SET.
  std::string sign() {
    const std::string& label = rt().find("controllers/settings/Label")->getComponent<TextMesh>()->text;
    EXPECT_TRUE(label.starts_with("SET\n")) << label;
    return label.substr(label.find('\n') + 1);
  }
  float heading(const char* vehicle) { return rt().find(vehicle)->transform().eulerAngles().y; }
};

float turnedBy(float before, float after) { return std::remainder(after - before, 360.0f); }

// Each case holds the gas with finger 0 for three seconds while it steers; a positive turn is
// to the right. The wheel mode takes neither the tilt nor a second finger off the wheel.
TEST_F(TouchSteering, TheLifterTurnsWithTiltAndWithTheButtonsWhileAFingerHoldsTheGas) {
  struct Case {
    const char* mode;  // SET's button, or nullptr to keep the wheel
    std::string steer;  // the line that steers, at the frame the gas goes down
    const char* sign;
    int turn;  // -1 left, 0 none, 1 right
  };
  const Case cases[] = {
      {nullptr, "0 \"tilt\": [0.5, 0, 0]", "WHEEL", 0},
      {"tilt", "0 \"tilt\": [0.5, 0, 0]", "TILT", 1},
      {"tilt", "0 \"tilt\": [-0.5, 0, 0]", "TILT", -1},
      {"button", "0 \"touch\": 1, \"phase\": \"began\", \"on\": \"Pads/SteerRight\"", "ARROWS", 1},
      {"button", "0 \"touch\": 1, \"phase\": \"began\", \"on\": \"Pads/SteerLeft\"", "ARROWS", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode ? c.mode : "wheel") + ": " + c.steer);
    resetLevelState();
    startLevel(9);
    if (c.mode) choose(c.mode);
    EXPECT_EQ(sign(), c.sign);
    EXPECT_EQ(rt().find("Pads/SteerLeft")->activeInHierarchy(), c.turn != 0 && std::string(c.mode) == "button");
    const float before = heading("Lifter");
    play({"0 \"touch\": 0, \"phase\": \"began\", \"on\": \"Pads/Gas\"", c.steer});
    rt().stepFrames(180);
    const Rotation& wheel = *rt().find("Lifter")->getComponent<Rotation>();
    EXPECT_FLOAT_EQ(wheel.total, c.turn * Rotation::kLimit) << "held at full lock while steered";
    const float turned = turnedBy(before, heading("Lifter"));
    if (c.turn == 0) EXPECT_LT(std::abs(turned), 2) << turned;
    else EXPECT_GT(turned * static_cast<float>(c.turn), 30) << turned;

    // Letting go of the steering (the device level again, the finger off the pad) brings the
    // wheel back to the centre while the gas stays on.
    play({c.steer.find("tilt") != std::string::npos ? "0 \"tilt\": [0, 0, 0]"
                                                    : "0 \"touch\": 1, \"phase\": \"ended\", \"on\": \"Pads/SteerLeft\""});
    rt().stepFrames(60);
    EXPECT_FLOAT_EQ(wheel.total, 0);
    EXPECT_TRUE(CarController::apply_gas);
    play({"0 \"touch\": 0, \"phase\": \"ended\", \"on\": \"Pads/Gas\""});
    rt().stepFrames(2);
  }
}

// The word under SET follows the mode of either kind of vehicle, and a new run of the level
// starts with its vehicle's own mode again, as SET's choice always has.
TEST_F(TouchSteering, TheSignUnderSetShowsTheModeOnForEitherKindOfVehicle) {
  struct Case {
    int level;
    const char* first;  // the vehicle's own mode
    const char* press;
    const char* then;
  };
  const Case cases[] = {{9, "WHEEL", "tilt", "TILT"}, {9, "WHEEL", "button", "ARROWS"}, {14, "ARROWS", "steer", "WHEEL"},
                        {14, "ARROWS", "tilt", "TILT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ": " + c.press);
    resetLevelState();
    startLevel(c.level);
    EXPECT_EQ(sign(), c.first);
    choose(c.press);
    EXPECT_EQ(sign(), c.then);
    startLevel(c.level);
    rt().stepFrames(2);
    EXPECT_EQ(sign(), c.first) << "after a restart";
  }
}

// Under touch the hints that name the R key name the gear pad instead; the desktop keeps the key.
TEST(TouchHints, NameTheGearPadOnATouchScreenAndTheKeyOnTheDesktop) {
  struct Case {
    int level;
    const char* path;
    const char* desktop;  // what the text says on each platform, and not on the other
    const char* touch;
  };
  const Case cases[] = {
      {9, "Pads/Gear/StuckHint/Text", "Stuck? Press R", "Stuck? Tap the gear pad"},
      {8, "Lifter/Signs/Carrying", "(R: reverse)", "(gear pad: reverse)"},
      {8, "Main Camera/Dialogs/Info/Body", "(R for reverse)", "(tap the gear pad to R)"},
      {15, "Main Camera/Dialogs/Info/Body", "Then R to", "Then tap the\ngear pad to R"},
  };
  registerGameClasses();
  for (const Case& c : cases)
    for (int platform : {kPlatformDesktop, kPlatformAndroid}) {
      SCOPED_TRACE(std::string(c.path) + " on platform " + std::to_string(platform));
      resetLevelState();
      RuntimeOptions options;
      options.platform = platform;
      Runtime rt(options);
      ASSERT_TRUE(rt.loadScene(c.level)) << rt.lastError();
      // Shown as it would be in play (the stuck hint and the carrying sign come later).
      for (GameObject* g = rt.find(c.path); g; g = g->parent()) g->setActive(true);
      GameObject& o = *rt.find(c.path);
      std::string text;
      if (auto* t = o.getComponent<Text>()) text = t->text;
      else if (auto* mesh = o.getComponent<TextMesh>()) text = mesh->text;
      else text = o.getComponent<HintWhileActive>()->text;
      const bool touch = platform == kPlatformAndroid;
      EXPECT_NE(text.find(touch ? c.touch : c.desktop), std::string::npos) << text;
      EXPECT_EQ(text.find(touch ? c.desktop : c.touch), std::string::npos) << text;
    }
  resetLevelState();
}

}  // namespace
}  // namespace mw
