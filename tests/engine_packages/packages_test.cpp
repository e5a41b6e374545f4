/*
 * Checks the Android plug-ins, the mail link builder and the radar without a device. The plug-in
 * tests make their calls through the default bridge, which logs them, and through a recording
 * bridge that writes them into the fixture's list. The radar tests place tagged objects around a
 * car, step the world, then read the computed blips and the images drawn that frame. The bridge
 * and the gameHoldsControls hook are global, so a test that sets one has to see it put back.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/packages/android/plugins.h"
#include "engine/packages/classes.h"
#include "engine/packages/game_hold.h"
#include "engine/packages/radar/RadarSystem.h"
#include "engine/ui/ui.h"

namespace mw {
namespace {

// Records the calls that would cross into Java.
struct RecordingBridge : AndroidBridge {
  std::vector<std::string>* calls;
  explicit RecordingBridge(std::vector<std::string>* c) : calls(c) {}
  AndroidObject callStatic(std::string_view cls, std::string_view m, const std::vector<std::string>& args) override {
    // Only the number of arguments is kept for a static call, so fetching a plug-in without
    // arguments reads "a.Exit.instance/0".
    calls->push_back(std::string(cls) + "." + std::string(m) + "/" + std::to_string(args.size()));
    return {std::string(cls), 7};
  }
  void call(const AndroidObject& o, std::string_view m, const std::vector<std::string>& args) override {
    std::string s = o.className + "#" + std::string(m);
    for (auto& a : args) s += "|" + a;
    calls->push_back(s);
  }
  bool reachesAndroid() const override { return true; }
};

struct BridgeFixture : ::testing::Test {
  std::vector<std::string> calls;
  void SetUp() override { Log::clear(); }
  // A recording bridge points into calls, so it is taken out here, before the fixture and its
  // vector are destroyed.
  void TearDown() override { AndroidBridge::set(nullptr); }
};

TEST_F(BridgeFixture, DesktopBridgeLogsOneLinePerCall) {
  ExitDialogPlugin exit("org.example.Exit");
  exit.createExitDialog();
  EXPECT_TRUE(exit.object());
  auto lines = Log::recent();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Android bridge: org.example.Exit.instance() (not on Android: nothing called)");
  EXPECT_EQ(lines[1], "Android bridge: org.example.Exit#CreateExitDialog() (not on Android: nothing called)");

  EmailPlugin mail("org.example.Mail");
  // The result tells whether the call reached Android: false with the logging bridge, true in the
  // next test, where reachesAndroid answers true.
  EXPECT_FALSE(mail.sendEmail("Issues withMarlowick", "org.marlowick", "1 , 1.0", "help@example.org"));
  EXPECT_TRUE(Log::contains("Android bridge: org.example.Mail#sendEmail(\"Issues withMarlowick\", \"org.marlowick\", "
                            "\"1 , 1.0\", \"help@example.org\") (not on Android: nothing called)"));
}

TEST_F(BridgeFixture, PluginsMakeTheirCallsInOrder) {
  AndroidBridge::set(std::make_unique<RecordingBridge>(&calls));
  ExitDialogPlugin exit("a.Exit");
  exit.createExitDialog();
  exit.createExitDialog();  // the plug-in object is kept: "instance" once
  EmailPlugin mail("a.Mail");
  EXPECT_TRUE(mail.sendEmail("s", "p", "v", "r"));
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Exit.instance/0", "a.Exit#CreateExitDialog", "a.Exit#CreateExitDialog",
                                             "a.Mail.instance/0", "a.Mail#sendEmail|s|p|v|r"}));
}

TEST(Mailto, FieldsAreEncodedSoTheyCannotAddHeaders) {
  EXPECT_EQ(mailtoLink("Issues withMarlowick", "org.marlowick", "1 , 1.0", "help@example.org"),
            "mailto:help@example.org?subject=Issues%20withMarlowick&body=Package%3A%20org.marlowick%0AVersion%3A%201%20%2C%201.0%0A");
  // The & and = in the subject and the ? and = in the address would start new fields if left raw.
  // The @ is kept in the address but becomes %40 in the subject.
  std::string link = mailtoLink("x&bcc=evil@example.org", "p", "v", "a@b.org?cc=c@d.org");
  EXPECT_EQ(link.find("&bcc="), std::string::npos);
  EXPECT_EQ(link.find("?cc="), std::string::npos);
  EXPECT_EQ(link.rfind("mailto:a@b.org%3Fcc%3Dc@d.org?subject=x%26bcc%3Devil%40example.org&body=", 0), 0u);
}

struct RadarFixture : ::testing::Test {
  World world;
  GameObject* car = nullptr;
  RadarSystem* radar = nullptr;
  void SetUp() override {
    registerPackageClasses();
    installUi(world);
    car = world.createObject("Car");
    radar = car->addComponent<RadarSystem>();
  }
  GameObject* civilian(vec3 at) {
    auto* o = world.createObject("Walker");
    o->tag = "civilian";
    o->transform().setPosition(at);
    return o;
  }
  bool drewRadar() const {
    for (auto& d : Gui::drawnThisFrame())
      if (d.texture == "radar") return true;
    return false;
  }
};

TEST_F(RadarFixture, BlipsFollowTheVehicleHeadingAndRange) {
  ASSERT_TRUE(ClassRegistry::instance().find("RadarSystem"));
  // 800 x 480: centre (730, 70), radius 60 px for a 60 unit range.
  struct Case { const char* what; float yaw; vec3 at; bool shown; vec2 pixel; } cases[] = {
      {"ahead", 0, {0, 0, 30}, true, {730, 40}},
      {"right", 0, {30, 0, 0}, true, {760, 70}},
      {"behind-left", 0, {-30, 5, -30}, true, {700, 100}},
      {"turned right, +X is ahead", 90, {30, 0, 0}, true, {730, 40}},
      {"out of range", 0, {0, 0, 61}, false, {}},
  };
  for (auto& c : cases) {
    car->transform().setEulerAngles({0, c.yaw, 0});
    GameObject* w = civilian(c.at);
    world.step(0.02f);
    ASSERT_EQ(radar->blips().size(), c.shown ? 1u : 0u) << c.what;
    if (c.shown) {
      EXPECT_NEAR(radar->blips()[0].at.x, c.pixel.x, 1e-3) << c.what;
      EXPECT_NEAR(radar->blips()[0].at.y, c.pixel.y, 1e-3) << c.what;
    }
    // The walker has to be gone before the next case, which expects one blip at most.
    world.destroy(w);
    world.step(0.02f);
  }
}

TEST_F(RadarFixture, GoalsTrafficAndPeopleShowInTheirColoursNorthUpOrHeadingUp) {
  radar->goalTags = {"goal"};
  auto tagged = [&](const char* tag, vec3 at) {
    GameObject* o = civilian(at);
    o->tag = tag;
    return o;
  };
  tagged("goal", {30, 0, 0});
  tagged("traffic", {0, 0, 30});
  civilian({-30, 0, 0});
  // At 30 units it is well within range, so only its tag can keep it out of the three blips
  // counted below.
  tagged("scenery", {0, 0, -30});  // no kind of the radar's: not shown
  car->transform().setEulerAngles({0, 90, 0});  // facing +X
  struct Case { bool northUp; vec2 goal, traffic, person; } cases[] = {
      {false, {730, 40}, {700, 70}, {730, 100}},  // heading up: the goal ahead, the road to the left
      {true, {760, 70}, {730, 40}, {700, 70}},    // north up: the map as it lies
  };
  for (auto& c : cases) {
    radar->northUp = c.northUp;
    world.step(0.02f);
    ASSERT_EQ(radar->blips().size(), 3u);
    const vec2 want[] = {c.goal, c.traffic, c.person};
    const RadarSystem::Kind kinds[] = {RadarSystem::Kind::Goal, RadarSystem::Kind::Traffic, RadarSystem::Kind::Person};
    // Blips are matched by index, so the radar's order matters: goal, traffic, person, which is
    // also the order the objects were created in.
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(radar->blips()[i].kind, kinds[i]) << c.northUp;
      EXPECT_NEAR(radar->blips()[i].at.x, want[i].x, 1e-3) << c.northUp << " " << i;
      EXPECT_NEAR(radar->blips()[i].at.y, want[i].y, 1e-3) << c.northUp << " " << i;
    }
  }
  // Draws are matched to blips by order as well. Only the frame of the last step is read, the
  // north-up one, and further draws with the blip texture after the first three are tolerated.
  std::vector<vec4> colours;
  for (auto& d : Gui::drawnThisFrame())
    if (d.texture == "blip") colours.push_back(d.color);
  ASSERT_GE(colours.size(), 3u);
  EXPECT_EQ(colours[0], radar->goalColor);
  EXPECT_EQ(colours[1], radar->trafficColor);
  EXPECT_EQ(colours[2], radar->peopleColor);
}

TEST_F(RadarFixture, DisabledRadarOrOneUnderTheGamesDialogDrawsNothing) {
  civilian({0, 0, 10});
  world.step(0.02f);
  EXPECT_TRUE(drewRadar());
  radar->setEnabled(false);
  world.step(0.02f);
  EXPECT_FALSE(drewRadar());
  radar->setEnabled(true);
  world.step(0.02f);
  EXPECT_TRUE(drewRadar());
  EXPECT_EQ(radar->blips().size(), 1u);

  gameHoldsControls = [] { return true; };  // the game's dialog is up
  world.step(0.02f);
  EXPECT_FALSE(drewRadar());
  // Only EXPECT checks come before this line, so it runs even when one fails and the hook does not
  // leak into later tests.
  gameHoldsControls = nullptr;
}

}  // namespace
}  // namespace mw
