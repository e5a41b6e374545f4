// The scripted-input format: what each line means, and what is refused with which message.
#include <gtest/gtest.h>

#include "engine/runtime/input_record.h"
#include "engine/runtime/scripted_input.h"

namespace mw {
namespace {

using K = InputEvent::Kind;

TEST(ScriptedInputFormat, EveryKindOfLine) {
  const std::string script = R"(# comment lines and blank lines are skipped

{"frame": 30, "press": "Dialogs/Paused/Resume"}
{"frame": 40, "mouse": "down", "at": [712, 64]}
{"frame": 40, "mouse": "down", "on": "Roller/Pads/Gas"}
{"frame": 41, "mouse": "up"}
{"frame": 41, "touch": 1, "phase": "began", "at": [120, 90]}
{"frame": 42, "touch": 1, "phase": "ended"}
{"frame": 90, "key": "Escape", "state": "up"}
{"frame": 95, "tilt": [0.3, 0, -1]}
)";
  std::vector<ScriptedInput> s;
  std::string error;
  ASSERT_TRUE(parseInputScript(script, s, error)) << error;
  ASSERT_EQ(s.size(), 8u);
  EXPECT_EQ(s[0].kind, ScriptedInput::Kind::Press);
  EXPECT_EQ(s[0].on, "Dialogs/Paused/Resume");
  EXPECT_EQ(s[0].frame, 30);
  // Skipped lines still count, so the number matches what an editor shows for the file.
  EXPECT_EQ(s[0].line, 3);
  EXPECT_EQ(s[1].event, K::MouseDown);
  // The position is optional and is dereferenced here because this line gave one with "at".
  EXPECT_EQ(*s[1].at, vec2(712, 64));
  EXPECT_EQ(s[2].on, "Roller/Pads/Gas");
  // A line with "on" leaves the position empty. The path is kept as text, because where the object
  // stands is known only when the frame is played.
  EXPECT_FALSE(s[2].at);
  // A release needs neither "at" nor "on", while a press without a place is refused, as the table
  // below shows. The same goes for a touch that ends.
  EXPECT_EQ(s[3].event, K::MouseUp);
  EXPECT_EQ(s[4].kind, ScriptedInput::Kind::Touch);
  EXPECT_EQ(s[4].finger, 1);
  EXPECT_EQ(s[4].event, K::TouchBegan);
  EXPECT_EQ(s[5].event, K::TouchEnded);
  EXPECT_EQ(s[6].key, Key::Escape);
  EXPECT_EQ(s[6].event, K::KeyUp);
  EXPECT_EQ(s[7].tilt, vec3(0.3f, 0, -1));
}

// The part is a piece of the message, enough to show that the right rule refused the line.
struct BadLine {
  const char* line;
  const char* part;
};

class ScriptedInputRefused : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptedInputRefused, SaysWhatIsWrong) {
  ScriptedInput s;
  std::string error;
  EXPECT_FALSE(parseInputLine(GetParam().line, s, error));
  EXPECT_NE(error.find(GetParam().part), std::string::npos) << error;
}

// In the first case the text is 22 characters long and breaks off there, so the error is at column
// 23. Most other cases break one rule in an otherwise good line: a whole frame number from 0 up, a
// single kind of event, the fields that kind needs, and their ranges. The tilt of 1e300 is valid
// JSON but too large for a float, so it is refused instead of becoming infinity.
INSTANTIATE_TEST_SUITE_P(Lines, ScriptedInputRefused,
                         ::testing::Values(BadLine{"{\"frame\": 3, \"press\": ", "bad JSON at line 1, column 23"},
                                           BadLine{R"({"frame": 1, "press": "A", "press": "B"})", "\"press\" written twice"},
                                           BadLine{"[1]", "not a JSON object"},
                                           BadLine{R"({"press": "A"})", "\"frame\""},
                                           BadLine{R"({"frame": -1, "press": "A"})", "\"frame\""},
                                           BadLine{R"({"frame": 1.5, "press": "A"})", "\"frame\""},
                                           BadLine{R"({"frame": 1})", "exactly one of"},
                                           BadLine{R"({"frame": 1, "press": "A", "key": "Escape"})", "exactly one of"},
                                           BadLine{R"({"frame": 1, "press": ""})", "object path"},
                                           BadLine{R"({"frame": 1, "mouse": "click", "at": [1, 2]})", "\"down\", \"up\""},
                                           BadLine{R"({"frame": 1, "mouse": "down"})", "\"at\""},
                                           BadLine{R"({"frame": 1, "mouse": "down", "at": [1]})", "[x, y]"},
                                           BadLine{R"({"frame": 1, "touch": 0, "phase": "held", "at": [1, 2]})", "\"phase\""},
                                           BadLine{R"({"frame": 1, "touch": 12, "phase": "began", "at": [1, 2]})", "0..9"},
                                           BadLine{R"({"frame": 1, "key": "Banana", "state": "up"})", "unknown key \"Banana\""},
                                           BadLine{R"({"frame": 1, "key": "Escape"})", "\"state\""},
                                           BadLine{R"({"frame": 1, "tilt": [0, 1]})", "[x, y, z]"},
                                           BadLine{R"({"frame": 1, "tilt": [0, 1e300, 0]})", "[x, y, z]"},
                                           BadLine{R"({"frame": 1, "pad": "x", "state": "down"})", "unknown pad control \"x\""},
                                           BadLine{R"({"frame": 1, "pad": "a"})", "\"state\""},
                                           BadLine{R"({"frame": 1, "pad": "righttrigger", "value": 2})", "-1 to 1"},
                                           BadLine{R"({"frame": 1, "pad": "leftx"})", "\"value\""},
                                           BadLine{R"({"frame": 1, "dt": 0})", "above 0"},
                                           BadLine{R"({"frame": 1, "dt": 2})", "at most"},
                                           BadLine{R"({"frame": 1, "dt": "fast"})", "\"dt\""},
                                           BadLine{R"({"frame": 1, "screen": [1280]})", "[width, height]"},
                                           BadLine{R"({"frame": 1, "screen": [1280.5, 720]})", "whole pixels"},
                                           BadLine{R"({"frame": 1, "screen": [0, 720]})", "[width, height]"}));

TEST(ScriptedInputFormat, ADeepValueIsRefusedNotACrash) {
  // The depth limit must come before the checks on single fields, whatever type a field expects.
  // The "frame" round also writes that key twice, and depth is still what gets reported.
  for (const char* field : {"key", "press", "at", "frame"}) {
    std::string line = std::string(R"({"frame": 1, ")") + field + "\": " + std::string(100000, '[') +
                       std::string(100000, ']') + "}";
    ScriptedInput s;
    std::string error;
    EXPECT_FALSE(parseInputLine(line, s, error));
    EXPECT_NE(error.find("nested deeper than 16 levels at line 1"), std::string::npos) << field << ": " << error;
  }
}

TEST(ScriptedInputFormat, AScriptErrorNamesItsLine) {
  std::vector<ScriptedInput> s{ScriptedInput{}};
  std::string error;
  EXPECT_FALSE(parseInputScript("{\"frame\": 1, \"press\": \"A\"}\n\n{\"frame\": 2, \"press\": 3}\n", s, error));
  // rfind from position 0 can match at the very start and nowhere else, so this tests that the
  // message begins with the line number. The blank second line is counted.
  EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
  EXPECT_EQ(s.size(), 1u);  // a refused script changes nothing
}

// What a record writes, a script reads back as the same event at the same frame.
TEST(InputRecord, EachEventReadsBackAsItWasGiven) {
  // The fields are kind, position, finger, key and tilt, so the key in the tilt entry merely fills
  // the place before the vector. Values such as 0.1 and 479.9 have no exact binary form; they come
  // back equal only if enough digits are written.
  const InputEvent events[] = {
      {K::MouseDown, {712.25f, 64.0f}},   {K::MouseMove, {0.1f, 479.9f}},    {K::MouseUp, {712.25f, 64.0f}},
      {K::TouchBegan, {120, 90}, 1},      {K::TouchMoved, {121.5f, 91}, 1},  {K::TouchStationary, {121.5f, 91}, 1},
      {K::TouchEnded, {121.5f, 91}, 1},   {K::KeyDown, {}, 0, Key::Left},    {K::KeyUp, {}, 0, Key::Escape},
      {K::Tilt, {}, 0, Key::Escape, {0.3f, -0.1f, 1}},
  };
  for (const InputEvent& e : events) {
    const std::string line = inputLine(42, e);
    ScriptedInput s;
    std::string error;
    ASSERT_TRUE(parseInputLine(line, s, error)) << line << ": " << error;
    EXPECT_EQ(s.frame, 42) << line;
    // A tilt has neither place nor key, so its vector is all there is to compare.
    if (e.kind == K::Tilt) {
      EXPECT_EQ(s.tilt, e.tilt) << line;
      continue;
    }
    EXPECT_EQ(s.event, e.kind) << line;
    if (e.kind == K::KeyDown || e.kind == K::KeyUp) {
      EXPECT_EQ(s.key, e.key) << line;
    } else {
      // The position must be there before it is dereferenced; without it the next line would be
      // undefined behaviour.
      ASSERT_TRUE(s.at) << line;
      EXPECT_EQ(*s.at, e.position) << line;
      // Mouse events pass this too: they carry finger 0, and a line without a touch must read back
      // as 0.
      EXPECT_EQ(s.finger, e.finger) << line;
    }
  }
  ScriptedInput s;
  std::string error;
  // 1 / 47 has no exact binary form, so the written text needs up to nine significant digits to
  // give back the same float. A step that came back slightly different would let a replay drift
  // away from the recorded run.
  ASSERT_TRUE(parseInputLine(stepLine(7, 1 / 47.0f), s, error)) << error;
  EXPECT_EQ(s.kind, ScriptedInput::Kind::Step);
  EXPECT_EQ(s.dt, 1 / 47.0f) << "the time step comes back to the bit";
  ASSERT_TRUE(parseInputLine(screenLine(7, 1280, 720), s, error)) << error;
  EXPECT_EQ(s.kind, ScriptedInput::Kind::Screen);
  EXPECT_EQ(s.width, 1280);
  EXPECT_EQ(s.height, 720);
  // An empty line tells the recorder that the event has no written form, so it must be left out of
  // the script.
  EXPECT_EQ(inputLine(1, {K::Quit}), "") << "a quit is the window's, not the player's";
  // The last value, 1, is the mouse button; the events in the table above leave it at its default
  // and are written.
  EXPECT_EQ(inputLine(1, {K::MouseDown, {1, 1}, 0, Key::Escape, {}, 1}), "") << "no right button in scripts";
}

}  // namespace
}  // namespace mw
