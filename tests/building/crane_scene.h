/*
 * Builds a crane level as JSON text and gives tests a fixture that runs it. craneSiteJson() turns
 * the CraneSite options into a scene, load() starts it in a new Runtime and keeps pointers to the
 * components under test, and the helpers look objects up by path or feed contacts to the hook. A
 * test calls load() before anything else, as rt and the cached pointers are null until then.
 */
#pragma once
// A crane site small enough to read: the crane with its hook, rope, arm and carry lamp,
// the fix button and the two sliders, the pedal images, a pillar, the destination cube,
// a row of pillars with their final poses, water, and the main camera's dialogs.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "driving/classes.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/LevelState.h"
#include "levelflow/TimeController.h"
#include "levelflow/classes.h"
#include "tasks/building/classes.h"
#include "tasks/building/craneAnimations.h"
#include "tasks/building/fixBlocks.h"

namespace mw::test {

struct CraneSite {
  int finalPillars = 3;
  // Separate from finalPillars, so a test can make the two lists differ in length.
  int dummyPillars = 3;
  // When false, both the Arrow object and the hook's reference to it are left out, so no dangling
  // path remains in the scene.
  bool arrow = true;
  bool pauseButton = true;
  float finalsYaw = 0;  // turns the final poses' group, not the dummies'
};

inline std::string craneSiteJson(const CraneSite& site) {
  // With "final", 2 and "Row/Finals/" this gives "Row/Finals/final1","Row/Finals/final2"; with n 0
  // the result is empty and the JSON array around it stays valid.
  auto list = [](const std::string& stem, int n, const std::string& prefix) {
    std::string out;
    for (int i = 1; i <= n; ++i) out += (i > 1 ? "," : "") + std::string("\"") + prefix + stem + std::to_string(i) + "\"";
    return out;
  };
  // Object i stands at (2i, 1, 0) with scale (1, i + 1, 1), so number 2 is at (4, 1, 0) with a y
  // scale of 3, and no two in a row share a pose. extra lands inside the transform after the
  // scale, so it is either empty or starts with its own comma.
  auto objects = [](const std::string& stem, int n, const std::string& extra) {
    std::string out;
    for (int i = 1; i <= n; ++i)
      out += (i > 1 ? "," : "") + std::string(R"({"name":")") + stem + std::to_string(i) +
             R"(","transform":{"position":[)" + std::to_string(2 * i) + R"(,1,0],"scale":[1,)" + std::to_string(i + 1) +
             R"(,1])" + extra + "}}";
    return out;
  };
  std::string craneChildren;
  // Twelve fillers put Lamp at child index 12, Wait at 13 and Arm at 14; the trailing comma is
  // right because Lamp follows in any site.
  for (int i = 0; i < 12; ++i) craneChildren += R"({"name":"part)" + std::to_string(i) + R"("},)";
  // Carries its own comma, so leaving it out keeps the object list valid.
  std::string pause = site.pauseButton
                          ? R"({"name":"controllers","children":[{"name":"pause","components":[{"type":"BoxCollider"}]}]},)"
                          : "";
  std::string arrow = site.arrow ? R"({"name":"Arrow","transform":{"position":[0,1,10]}},)" : "";
  // The main camera's Camera, the dialogs, the sliders and the dummies' group start switched off,
  // so tests can see them come on. Pillar, cube and water stand 40 units from the crane, which has
  // no gravity, so none of them touches it before a test arranges it.
  return R"({"scene":"crane site","objects":[)" + pause + arrow + R"(
    {"name":"Main Camera","tag":"MainCamera","components":[{"type":"Camera","enabled":false},
      {"type":"GameDialogs","success":"Dialogs/Success","failed":"Dialogs/Failed","allBG":"Dialogs/Background",
       "joyStick1":"Joystick1","joyStick2":"Joystick2","btnView":"ViewButton",
       "gas":"UI/Pedals/gas","brake":"UI/Pedals/brake","handbrake":"UI/Pedals/handbrake",
       "left":"UI/Pedals/left","right":"UI/Pedals/right"}]},
    {"name":"Dialogs","children":[{"name":"Success","active":false},{"name":"Failed","active":false},
      {"name":"Background","active":false}]},
    {"name":"Joystick1"},{"name":"Joystick2"},{"name":"ViewButton"},
    {"name":"CraneCam","components":[{"type":"Camera"}]},
    {"name":"UI","components":[{"type":"Canvas"}],"children":[
      {"name":"Pedals","children":[
        {"name":"gas","components":[{"type":"RectTransform"},{"type":"Image"}]},
        {"name":"brake","components":[{"type":"RectTransform"},{"type":"Image"}]},
        {"name":"handbrake","components":[{"type":"RectTransform"},{"type":"Image"}]},
        {"name":"left","components":[{"type":"RectTransform"},{"type":"Image"}]},
        {"name":"right","components":[{"type":"RectTransform"},{"type":"Image"}]}]},
      {"name":"Empty","active":false,"components":[{"type":"RectTransform"},{"type":"Image"}]},
      {"name":"Fix","components":[{"type":"RectTransform","rect":[600,200,80,40]},{"type":"Image","sprite":"fix"},
        {"type":"Button","target":"Crane/Arm/Hook","onClick":"dropWait"}]},
      {"name":"Rope","active":false,"components":[{"type":"RectTransform","rect":[100,300,200,30]},
        {"type":"Slider","minValue":0,"maxValue":6,"target":"Crane","onValueChanged":"ropeAni"}]},
      {"name":"ArmSlider","active":false,"components":[{"type":"RectTransform","rect":[100,400,200,30]},
        {"type":"Slider","minValue":0,"maxValue":1,"target":"Crane","onValueChanged":"armAni"}]}]},
    {"name":"Pillar","tag":"pillar","transform":{"position":[0,0,40]},"components":[{"type":"BoxCollider"}]},
    {"name":"Cube","tag":"des1Cube","transform":{"position":[0,0,-40]},"components":[{"type":"BoxCollider","isTrigger":true}]},
    {"name":"Water","tag":"water","transform":{"position":[40,0,0]},"components":[{"type":"BoxCollider","isTrigger":true}]},
    {"name":"Row","transform":{"position":[0,0,20]},"children":[
      {"name":"Finals","transform":{"rotation":[0,)" + std::to_string(site.finalsYaw) + R"(,0]},"children":[)" +
         objects("final", site.finalPillars, R"(,"rotation":[0,0,90])") + R"(]},
      {"name":"Dummies","active":false,"children":[)" + objects("dummy", site.dummyPillars, "") + R"(]}]},
    {"name":"Crane","components":[{"type":"Rigidbody","useGravity":false},{"type":"BoxCollider"},
       {"type":"craneAnimations","slider":"UI/Rope:Slider","slider2":"UI/ArmSlider:Slider",
        "rope":"Crane/Arm/Rope","huk":"Crane/Arm/Hook","arm":"Crane/Arm"}],
     "children":[)" + craneChildren + R"(
       {"name":"Lamp","active":false},
       {"name":"Wait","transform":{"position":[0,1.62,6.6]}},
       {"name":"Arm","transform":{"position":[0.5,0.288,0]},"children":[
         {"name":"Rope","transform":{"position":[0,2,0],"scale":[0.1,1,0.1]}},
         {"name":"Hook","transform":{"position":[0.25,1,0.75]},"components":[{"type":"BoxCollider","isTrigger":true},
           {"type":"fixBlocks","emptyObj":"UI/Empty","mainCam":"Main Camera","craneWait":"Crane/Wait","crain":"Crane",
            "slider1":"UI/Rope","slider2":"UI/ArmSlider","gas":"UI/Pedals/gas","brake":"UI/Pedals/brake",
            "left":"UI/Pedals/left","right":"UI/Pedals/right","handBrake":"UI/Pedals/handbrake",
            "craneCam":"CraneCam",)" + (site.arrow ? R"("arrow":"Arrow",)" : "") + R"(
            "btnFix":"UI/Fix","fixImage":"fix","unFixImage":"unfix",
            "finalPillars":[)" + list("final", site.finalPillars, "Row/Finals/") + R"(],
            "dummyPillars":[)" + list("dummy", site.dummyPillars, "Row/Dummies/") + R"(]}]}]}]}]})";
}

/// The crane site loaded and past its first frame.
class CraneSiteTest : public ::testing::Test {
 protected:
  // Class registration happens once per process, while level state and the log are cleared for
  // each load. The log is cleared before the scene is loaded, so that messages written during
  // loading are still there for a test to read.
  void load(CraneSite site = {}) {
    static bool registered = false;
    if (!registered) {
      registerLevelflowClasses();
      registerDrivingClasses();
      registerBuildingClasses();
      registered = true;
    }
    resetLevelState();
    Log::clear();
    rt = std::make_unique<Runtime>();
    ASSERT_TRUE(rt->loadSceneJson(craneSiteJson(site))) << rt->lastError();
    rt->step();
    // Plain pointers into objects that rt owns; another load() replaces them.
    hook = rt->find("Crane/Arm/Hook")->getComponent<fixBlocks>();
    crane = rt->find("Crane")->getComponent<craneAnimations>();
    pillar = rt->find("Pillar");
  }
  // Level state is static and would otherwise carry into the next test. The fixture's members, rt
  // among them, are destroyed after this.
  void TearDown() override { resetLevelState(); }

  // Throws with the path in the message, so a misspelt path fails the test by name instead of
  // through a null pointer.
  GameObject& obj(const std::string& path) {
    GameObject* o = rt->find(path);
    if (!o) throw std::runtime_error("no object '" + path + "'");
    return *o;
  }
  Collider& colliderOf(GameObject& o) { return *o.getComponent<Collider>(); }
  Collider& colliderOf(const char* path) { return colliderOf(obj(path)); }
  // Reads the Image's own switch; the object can stay active while its picture is off.
  bool imageOn(const char* path) { return obj(path).getComponent<Image>()->enabled(); }
  bool kinematic() { return obj("Crane").getComponent<Rigidbody>()->isKinematic(); }
  /// Steps until `seconds` of game time have passed since the call.
  void run(float seconds) { rt->stepFrames(static_cast<int>(seconds * 60 + 0.5f)); }

  // Calls the handler directly, so its immediate effects are there on return and the crane need
  // not be moved.
  void hookThePillar() { hook->onTriggerEnter(colliderOf(*pillar)); }
  void dropAtTheCube() { hook->onTriggerEnter(colliderOf("Cube")); }

  std::unique_ptr<Runtime> rt;
  fixBlocks* hook = nullptr;
  craneAnimations* crane = nullptr;
  GameObject* pillar = nullptr;  // found by path before the hook takes it
};

}  // namespace mw::test
