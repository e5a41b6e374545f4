// The in-process harness: scenes, fixed frames, presses on objects, bots, the data folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include <cstdlib>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/runtime/runtime.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine_scene/probe.h"

namespace mw {
namespace {

namespace fs = std::filesystem;
using K = InputEvent::Kind;

// The probe classes are registered before a scene can name them, since an unknown component type
// makes the load fail. The data folder is left unset, so these runs keep no settings file.
RuntimeOptions fixtureOptions(int platform = kPlatformDesktop) {
  test::registerTestClasses();
  RuntimeOptions o;
  o.scenesDir = MW_SCENE_FIXTURES;
  o.platform = platform;
  return o;
}

// A button over a receiver, a world camera and two objects in front of and behind it.
const char* kPressScene = R"({"scene": "press", "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60, "depth": 0}]},
  {"name": "Pad Camera", "layer": 9, "transform": {"position": [100, 0, 0]}, "components": [{"type": "Camera", "depth": 5}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Go", "components": [{"type": "RectTransform", "rect": [100, 100, 200, 80]}, {"type": "Image"},
                                  {"type": "Button", "target": "Receiver", "onClick": "Clicked"}]},
    {"name": "Away", "components": [{"type": "RectTransform", "rect": [900, 100, 50, 50]}, {"type": "Image"}]}]},
  {"name": "Receiver", "components": [{"type": "Probe", "label": "go"}]},
  {"name": "Ahead", "transform": {"position": [0, 0, 10]}},
  {"name": "Behind", "transform": {"position": [0, 0, -10]}},
  {"name": "Off", "active": false, "transform": {"position": [0, 0, 10]}}]})";

// The pointer goes into the caller's list, and null means no such event. The tests ask again after
// each step rather than keep a pointer to an earlier frame's events.
const InputEvent* firstOf(const std::vector<InputEvent>& events, K kind) {
  for (auto& e : events)
    if (e.kind == kind) return &e;
  return nullptr;
}

TEST(Runtime, RunsABuildListSceneAndItsLoads) {
  Runtime rt(fixtureOptions());
  ASSERT_TRUE(rt.loadScene("tiny")) << rt.lastError();
  EXPECT_EQ(rt.world().scenes().activeIndex(), 0);
  rt.step();
  EXPECT_TRUE(rt.logged("tiny started"));
  // One frame has run already, so these are frames 2 to 4. The load asked for in frame 3 has taken
  // effect by the time they are done.
  rt.stepFrames(3);  // the camera's probe asks for "second" in its third frame
  EXPECT_EQ(rt.world().scenes().activeName(), "second");
  EXPECT_TRUE(rt.logged("second started"));
  // The count runs on across the scene change: 1 + 3 = 4. Starting it again for each scene would
  // upset anything timed by frame number.
  EXPECT_EQ(rt.world().time().frameCount, 4);
  EXPECT_FLOAT_EQ(rt.world().time().unscaledDeltaTime, 1.0f / 60.0f);

  EXPECT_FALSE(rt.loadScene("nowhere"));
  EXPECT_NE(rt.lastError().find("not in the build list"), std::string::npos);
  // The argument "0" is taken as a place in the build list, which is where "tiny" stands. A failed
  // load just before does not stop it.
  EXPECT_TRUE(rt.loadSceneByArg("0")) << rt.lastError();
  EXPECT_EQ(rt.world().scenes().activeName(), "tiny");
}

TEST(Runtime, ABrokenInlineSceneFailsWithItsMessage) {
  Runtime rt(fixtureOptions());
  // The text has no file behind it, so the second argument supplies the name that the error begins
  // with. The same failure must reach both lastError and the log.
  EXPECT_FALSE(rt.loadSceneJson(R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "mine.json"));
  EXPECT_NE(rt.lastError().find("mine.json: object \"A\""), std::string::npos) << rt.lastError();
  EXPECT_TRUE(rt.logContains("unknown component type \"Nope\""));
}

TEST(Runtime, PressOnAUiButtonClicksIt) {
  Runtime rt(fixtureOptions());
  ASSERT_TRUE(rt.loadSceneJson(kPressScene)) << rt.lastError();
  rt.step();
  // A press is queued and spread over frames: the next step sends the button down, the one after
  // sends it up. The test takes one more step before it counts the click.
  rt.press("Canvas/Go");
  rt.step();
  const InputEvent* down = firstOf(rt.lastFrameInput(), K::MouseDown);
  ASSERT_NE(down, nullptr);
  // The rect [100, 100, 200, 80] has its centre at x = 100 + 200 / 2 = 200 and, from the top, y =
  // 100 + 80 / 2 = 140. Input counts y from the bottom of a 480 pixel screen, hence 340.
  EXPECT_EQ(down->position, vec2(200, 480 - 140));  // the rect's centre, bottom-up
  rt.step();
  EXPECT_NE(firstOf(rt.lastFrameInput(), K::MouseUp), nullptr);
  rt.step();
  EXPECT_EQ(rt.logCount("clicked go"), 1u);
}

TEST(Runtime, PressOnAWorldObjectUsesTheCameraThatShowsIt) {
  Runtime rt(fixtureOptions());
  ASSERT_TRUE(rt.loadSceneJson(kPressScene)) << rt.lastError();
  // The pad camera renders on top but not the default layer: the main camera shows "Ahead".
  rt.find("Pad Camera")->getComponent<Camera>()->cullingMask = 1u << 9;
  vec2 at;
  std::string why;
  ASSERT_TRUE(rt.screenPosition("Ahead", at, why)) << why;
  // "Ahead" stands straight in front of the main camera, so it lands in the middle of the 800 x
  // 480 screen.
  EXPECT_NEAR(at.x, 400, 0.5);
  EXPECT_NEAR(at.y, 240, 0.5);
  // Shown by the pad camera, "Ahead" on layer 9 sits 100 units left of its view: off screen.
  rt.find("Ahead")->layer = 9;
  // The pad camera stands at x = 100 and the object at x = 0, far outside its view. The main
  // camera, which has the object straight ahead, must not answer in its place.
  EXPECT_FALSE(rt.screenPosition("Ahead", at, why));
  EXPECT_EQ(why, "is off screen");
}

TEST(Runtime, APressThatCannotLandIsALogLine) {
  Runtime rt(fixtureOptions());
  ASSERT_TRUE(rt.loadSceneJson(kPressScene)) << rt.lastError();
  // Four different reasons: no such path, behind the camera, inactive, and a rect that starts at x
  // = 900 on a screen 800 wide. The presses are judged when the frame runs, so each message
  // carries frame 1, not the moment of the call.
  for (const char* path : {"Nope/Nothing", "Behind", "Off", "Canvas/Away"}) rt.press(path);
  rt.step();
  // A press that finds no place sends no event at all, rather than one at a made-up position.
  EXPECT_TRUE(rt.lastFrameInput().empty());
  EXPECT_TRUE(rt.logged("Input: object \"Nope/Nothing\" no such object (frame 1)"));
  EXPECT_TRUE(rt.logged("Input: object \"Behind\" is off screen (frame 1)"));
  EXPECT_TRUE(rt.logged("Input: object \"Off\" is not active (frame 1)"));
  EXPECT_TRUE(rt.logged("Input: object \"Canvas/Away\" is off screen (frame 1)"));
}

TEST(Runtime, OnAndroidPressesAndTheMouseArriveAsTouches) {
  Runtime rt(fixtureOptions(kPlatformAndroid));
  EXPECT_EQ(rt.world().platform(), 11);
  ASSERT_TRUE(rt.loadSceneJson(kPressScene)) << rt.lastError();
  rt.press("Canvas/Go");
  rt.step();
  ASSERT_NE(firstOf(rt.lastFrameInput(), K::TouchBegan), nullptr);
  EXPECT_EQ(firstOf(rt.lastFrameInput(), K::TouchBegan)->finger, 0);
  rt.step();
  EXPECT_NE(firstOf(rt.lastFrameInput(), K::TouchEnded), nullptr);
  rt.stepFrames(2);
  // A count of exactly one also shows that the touch is not followed by a mouse click for the same
  // press.
  EXPECT_EQ(rt.logCount("clicked go"), 1u);

  std::vector<ScriptedInput> script;
  std::string error;
  // Four frames have run by now, so the two steps below end on frame 6 and its events are the ones
  // lastFrameInput holds.
  ASSERT_TRUE(parseInputScript(R"({"frame": 6, "mouse": "down", "at": [10, 20]})", script, error));
  rt.addScript(script);
  rt.stepFrames(2);
  ASSERT_NE(firstOf(rt.lastFrameInput(), K::TouchBegan), nullptr);
  EXPECT_EQ(firstOf(rt.lastFrameInput(), K::TouchBegan)->position, vec2(10, 20));
}

TEST(Runtime, AnInputFileAppliesEachLineAtItsFrame) {
  fs::path file = fs::path(::testing::TempDir()) / "scene_runtime_input.jsonl";
  {
    std::ofstream out(file);
    // The line for frame 0 stands between two for frame 3. Lines are picked by frame number, and
    // those of the same frame keep their order in the file.
    out << "{\"frame\": 3, \"key\": \"Escape\", \"state\": \"down\"}\n"
           "{\"frame\": 0, \"tilt\": [1, 0, 0]}\n"
           "{\"frame\": 3, \"touch\": 2, \"phase\": \"began\", \"on\": \"Canvas/Go\"}\n";
  }
  Runtime rt(fixtureOptions());
  ASSERT_TRUE(rt.loadSceneJson(kPressScene)) << rt.lastError();
  std::string error;
  ASSERT_TRUE(rt.loadInputFile(file, error)) << error;
  rt.step();  // frame 1: what was due at frame 0 comes now
  ASSERT_EQ(rt.lastFrameInput().size(), 1u);
  EXPECT_EQ(rt.lastFrameInput()[0].kind, K::Tilt);
  rt.step();
  EXPECT_TRUE(rt.lastFrameInput().empty());
  rt.step();  // frame 3, in file order
  ASSERT_EQ(rt.lastFrameInput().size(), 2u);
  EXPECT_EQ(rt.lastFrameInput()[0].kind, K::KeyDown);
  EXPECT_EQ(rt.lastFrameInput()[1].finger, 2);
  // The object path is turned into a position when the line is played: the centre of "Go", with y
  // = 480 - 140 = 340.
  EXPECT_EQ(rt.lastFrameInput()[1].position, vec2(200, 340));
  fs::remove(file);

  EXPECT_FALSE(rt.loadInputFile(fs::path(::testing::TempDir()) / "no_such_input.jsonl", error));
}

// Pad lines work the game controller, which holds the keys it stands for: a window run
// under a virtual display can be driven by a script of pad events.
TEST(Runtime, PadLinesPressTheKeysThePadStandsFor) {
  Runtime rt(fixtureOptions());
  ASSERT_TRUE(rt.loadSceneJson(kPressScene)) << rt.lastError();
  std::vector<ScriptedInput> script;
  std::string error;
  ASSERT_TRUE(parseInputScript("{\"frame\": 1, \"pad\": \"righttrigger\", \"value\": 1}\n"
                               "{\"frame\": 1, \"pad\": \"leftx\", \"value\": -0.9}\n"
                               "{\"frame\": 2, \"pad\": \"a\", \"state\": \"down\"}\n"
                               "{\"frame\": 3, \"pad\": \"righttrigger\", \"value\": 0}\n",
                               script, error))
      << error;
  rt.addScript(script);
  rt.step();
  // The right trigger stands for Up, and the left stick at -0.9 is far enough over to count as
  // Left.
  EXPECT_TRUE(Input::get().key(Key::Up));
  EXPECT_TRUE(Input::get().key(Key::Left));
  rt.step();
  // keyDown is about the frame in which the key goes down, so this has to be asked right after the
  // step for frame 2.
  EXPECT_TRUE(Input::get().keyDown(Key::R));
  rt.step();
  // A pad axis keeps its last value until another line changes it. The trigger was set back to 0
  // and lets go of Up; the stick got no new value, so Left stays held.
  EXPECT_FALSE(Input::get().key(Key::Up));
  EXPECT_TRUE(Input::get().key(Key::Left)) << "the stick is still over";
}

// With an outlet (the window's virtual controller) the pad's controls go there and come back
// as a device's events; the runtime presses no key of its own for them.
TEST(Runtime, WithAPadOutletTheControlsGoToItInstead) {
  Runtime rt(fixtureOptions());
  ASSERT_TRUE(rt.loadSceneJson(kPressScene)) << rt.lastError();
  std::vector<std::pair<PadAxis, float>> axes;
  std::vector<std::pair<PadButton, bool>> buttons;
  // Both functions hold references to the vectors above, so the runtime must not step once those
  // have gone out of scope.
  rt.setPadOutlet({[&](PadButton b, bool down) { buttons.emplace_back(b, down); },
                   [&](PadAxis a, float v) { axes.emplace_back(a, v); }});
  std::vector<ScriptedInput> script;
  std::string error;
  ASSERT_TRUE(parseInputScript("{\"frame\": 1, \"pad\": \"righttrigger\", \"value\": 1}\n"
                               "{\"frame\": 1, \"pad\": \"dpup\", \"state\": \"down\"}\n",
                               script, error))
      << error;
  rt.addScript(script);
  rt.step();
  EXPECT_EQ(axes, (std::vector<std::pair<PadAxis, float>>{{PadAxis::TriggerRight, 1.0f}}));
  EXPECT_EQ(buttons, (std::vector<std::pair<PadButton, bool>>{{PadButton::DpadUp, true}}));
  EXPECT_TRUE(rt.lastFrameInput().empty());
  // Had the runtime pressed the key as well, one trigger pull would count twice once the device's
  // own event came back.
  EXPECT_FALSE(Input::get().key(Key::Up));
}

// A FIFO named with --input: read until its writer closes it, and never waited on for ever.
TEST(Runtime, AnInputFifoIsReadWithinABoundedWait) {
  // Each case is one way a writer can behave. The two that fail have different messages, so a user
  // can tell a missing writer from one that stays open.
  struct Case {
    const char* name;
    const char* written;  // nullptr: nobody opens it for writing
    bool closed;          // the writer closes it when done
    const char* error;    // "" when it loads
  };
  const Case cases[] = {
      {"a_writer_that_closes", "{\"frame\": 0, \"tilt\": [1, 0, 0]}\n", true, ""},
      {"no_writer", nullptr, false, "is a FIFO that nothing writes to (waited 0.2 s)"},
      {"a_writer_that_never_closes", "{\"frame\": 0, \"tilt\": [1, 0, 0]}\n", false,
       "is a FIFO whose writer did not finish (waited 0.2 s)"},
  };
  for (const Case& c : cases) {
    fs::path fifo = fs::path(::testing::TempDir()) / ("runtime_input_fifo_" + std::string(c.name));
    // mkfifo fails if the path exists, so a leftover from an interrupted run has to go first.
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // -1 means not open. The clean-up below closes whichever of the two is still open.
    int writer = -1, hold = -1;
    if (c.written) {
      // A reader end held open meanwhile lets the writer open without blocking and keeps
      // what it wrote in the pipe.
      hold = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
      // On a FIFO without a reader this non-blocking open would fail with ENXIO, so hold must be
      // opened first.
      writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      ASSERT_GE(writer, 0);
      ASSERT_EQ(::write(writer, c.written, std::strlen(c.written)), static_cast<ssize_t>(std::strlen(c.written)));
      // A reader sees the end of the file when the last writer has closed. Leaving the writer open
      // is what makes the third case wait until its time is up.
      if (c.closed) {
        ::close(writer);
        // Marks it closed, so the clean-up does not close the same number again after the system
        // may have given it to another file.
        writer = -1;
      }
    }
    Runtime rt(fixtureOptions());
    std::string error;
    // The limit is in milliseconds: 200 here is the 0.2 s in the expected messages. Both
    // descriptors stay open until the call returns, since closing the writer earlier would end the
    // input and turn the third case into the first.
    const bool ok = rt.loadInputFile(fifo, error, 200);
    if (writer >= 0) ::close(writer);
    if (hold >= 0) ::close(hold);
    fs::remove(fifo);
    if (*c.error == 0) {
      EXPECT_TRUE(ok) << c.name << ": " << error;
    } else {
      EXPECT_FALSE(ok) << c.name;
      EXPECT_EQ(error, fifo.string() + ": " + c.error) << c.name;
    }
  }
}

// Presses "Go" in its second frame and is done after the fourth, which leaves frame 3 for the
// release and frame 4 for the click to be logged.
class PressingBot : public LevelBot {
 public:
  void frame(Runtime& rt) override {
    ++frames;
    if (frames == 2) rt.press("Canvas/Go");
  }
  bool finished() const override { return frames >= 4; }
  int frames = 0;
};

TEST(Runtime, ALevelBotPlaysThroughInput) {
  // Registration stores a way to make the bot under a name, and each makeLevelBot call goes
  // through it. A name nobody registered gives null, so callers must check before they use the
  // result.
  registerLevelBot("press", [] { return std::make_unique<PressingBot>(); });
  EXPECT_EQ(makeLevelBot("no bot here"), nullptr);
  Runtime rt(fixtureOptions());
  ASSERT_TRUE(rt.loadSceneJson(kPressScene)) << rt.lastError();
  rt.setBot(makeLevelBot("press"));
  ASSERT_NE(rt.bot(), nullptr);
  rt.step();
  rt.step();
  EXPECT_NE(firstOf(rt.lastFrameInput(), K::MouseDown), nullptr);  // pressed in the bot's own frame
  while (!rt.bot()->finished()) rt.step();
  EXPECT_EQ(rt.logCount("clicked go"), 1u);
}

TEST(Runtime, SettingsLiveInTheDataFolder) {
  fs::path dir = fs::path(::testing::TempDir()) / "scene_runtime_data";
  // A settings file left by an earlier run could make the check below pass without anything having
  // been saved.
  fs::remove_all(dir);
  {
    // The first runtime lives in a block of its own and is gone before the second opens the same
    // folder. The 5 read later must therefore have come from the file and not from the first
    // world's memory.
    RuntimeOptions o = fixtureOptions();
    o.dataDir = dir;
    Runtime rt(o);
    rt.world().settings().setInt("LevelOpen", 5);
    rt.step();
  }
  EXPECT_TRUE(fs::exists(dir / "settings.json"));
  {
    RuntimeOptions o = fixtureOptions();
    o.dataDir = dir;
    Runtime rt(o);
    EXPECT_EQ(rt.world().settings().getInt("LevelOpen"), 5);
  }
  // Without a data folder (the default for tests) nothing is written anywhere.
  Runtime rt(fixtureOptions());
  EXPECT_TRUE(rt.world().settings().file().empty());
  fs::remove_all(dir);
}

TEST(Runtime, DefaultFoldersAndPlatforms) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // The text is copied because setenv may invalidate what getenv returned. After this, oldXdg
  // serves just to tell whether the variable was set.
  std::string keep = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
  EXPECT_EQ(defaultDataDir(), fs::path("/tmp/xdg-test/marlowick"));
  setenv("XDG_DATA_HOME", "relative/dir", 1);  // not absolute: ignored
  // With the relative value ignored, the fallback folder depends on the machine, so just its last
  // part is compared.
  EXPECT_EQ(defaultDataDir().filename(), "marlowick");
  EXPECT_NE(defaultDataDir(), fs::path("relative/dir/marlowick"));
  // The environment is shared by the whole test process, so it is put back as it was; a variable
  // that was not set is removed, not left empty.
  if (oldXdg) setenv("XDG_DATA_HOME", keep.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");

  EXPECT_EQ(platformFromName("desktop"), 7);
  EXPECT_EQ(platformFromName("android"), 11);
  // An unknown platform name gives -1, which callers can tell from the real numbers 7 and 11.
  EXPECT_EQ(platformFromName("ios"), -1);
}

}  // namespace
}  // namespace mw
