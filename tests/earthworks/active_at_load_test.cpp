// A task that resets the level's progress when it starts must not start late: a scene that
// keeps it inactive at load is refused, unless the level start brings it in.
#include <gtest/gtest.h>

#include <string>

#include "driving/classes.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"
#include "levelflow/classes.h"
#include "tasks/earthworks/classes.h"

namespace mw {
namespace {

// The tanker text opens the object list and extra goes right behind it, so extra has to bring its
// own leading comma, as kLevelStart does.
std::string site(const std::string& tanker, const std::string& extra = "") {
  return R"({ "scene": "site", "objects": [ )" + tanker + extra + " ] }";
}

// The car path is Yard/Tanker, so this text fits only scenes where Tanker is a child of Yard. The
// Hud children stand in for the other objects that LevelStart refers to.
const char* kLevelStart = R"(,
  { "name": "Hud", "children": [ { "name": "Cam", "components": [ { "type": "Camera" } ] },
      { "name": "MD" }, { "name": "LSB" }, { "name": "Loading" }, { "name": "View" }, { "name": "Joy" },
      { "name": "Joy2" }, { "name": "Clock" }, { "name": "Cash" } ] },
  { "name": "Start", "components": [ { "type": "LevelStart", "MD": "Hud/MD", "LSB": "Hud/LSB", "Loading": "Hud/Loading",
      "car": "Yard/Tanker", "btnView": "Hud/View", "joystick": "Hud/Joy", "joystick2": "Hud/Joy2",
      "timegame": "Hud/Clock", "cash": "Hud/Cash", "cam": "Hud/Cam:Camera" } ] })";

TEST(ActiveAtLoad, AnInactiveProgressResettingTaskIsASceneErrorNamingItsObject) {
  registerLevelflowClasses();
  registerDrivingClasses();
  registerEarthworksClasses();
  struct Case {
    const char* what;
    std::string scene;
    const char* names;  // the inactive object named in the error; nullptr: loads
  };
  // The last two cases differ in which object is off. LevelStart brings in Yard/Tanker, so an
  // inactive Tanker under an active Yard loads. With Yard itself inactive, Tanker would stay off
  // even after the level start, so the scene is refused and the error names Yard.
  const Case cases[] = {
      {"inactive itself", site(R"({ "name": "Tanker", "active": false, "components": [ { "type": "smoothSand" } ] })"), "\"Tanker\""},
      {"under an inactive parent",
       site(R"({ "name": "Yard", "active": false, "children": [ { "name": "Tanker", "components": [ { "type": "smoothSand" } ] } ] })"),
       "\"Yard\""},
      {"active", site(R"({ "name": "Tanker", "components": [ { "type": "smoothSand" } ] })"), nullptr},
      {"brought in by the level start",
       site(R"({ "name": "Yard", "children": [ { "name": "Tanker", "active": false, "components": [ { "type": "smoothSand" } ] } ] })",
            kLevelStart),
       nullptr},
      {"the level start brings in another object",
       site(R"({ "name": "Yard", "active": false, "children": [ { "name": "Tanker", "components": [ { "type": "smoothSand" } ] } ] })",
            kLevelStart),
       "\"Yard\""},
  };
  for (const Case& c : cases) {
    // A reset level state and a new Runtime for each case keep one scene's load from deciding the
    // next one's result.
    resetLevelState();
    Runtime rt;
    const bool loaded = rt.loadSceneJson(c.scene, "site.json");
    EXPECT_EQ(loaded, c.names == nullptr) << c.what << ": " << rt.lastError();
    // A scene that loads has no error text to check.
    if (!c.names) continue;
    EXPECT_NE(rt.lastError().find("site.json"), std::string::npos) << c.what;
    EXPECT_NE(rt.lastError().find("Tanker"), std::string::npos) << c.what;
    EXPECT_NE(rt.lastError().find("smoothSand"), std::string::npos) << c.what;
    // In the parent cases the error must hold both names: Tanker, which carries the task, and
    // Yard, which is the object that is switched off.
    EXPECT_NE(rt.lastError().find(c.names), std::string::npos) << c.what << ": " << rt.lastError();
    EXPECT_NE(rt.lastError().find("resets the level's progress"), std::string::npos) << c.what;
  }
}

}  // namespace
}  // namespace mw
