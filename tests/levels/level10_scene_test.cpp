// The level 10 scene: 49 patches for the ray, their markers pulsing, and the cabin camera
// button over the follow camera.
#include <gtest/gtest.h>

#include <string>

#include "app/game_classes.h"
#include "driving/CameraSwitchScript.h"
#include "engine/core/settings_store.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"
#include "levelflow/TimeController.h"
#include "tasks/earthworks/smoothConcrete.h"
#include "tasks/earthworks/smoothSand.h"

namespace mw {
namespace {

// Loads level 10 into a Runtime and checks how the scene is wired, without playing it to a win.
// The constructor brings the level to its first frame, before START; start() presses START and
// gives the scene ten frames, and pressCab() gives two frames to each press of the camera button.
// Each test builds its own Level10 and calls start() before it checks what START brings in.
struct Level10 {
  Level10() {
    registerGameClasses();
    resetLevelState();
    // LevelOpen holds the highest level won, so 9 makes level 10 the next to play; it is set
    // before the load, so the scene already finds it.
    rt.world().settings().setInt("LevelOpen", 9);
    EXPECT_TRUE(rt.loadScene(10)) << rt.lastError();
    rt.step();
  }
  void start() {
    rt.press("Mission/MD/LSB");
    rt.stepFrames(10);
  }
  void pressCab() {
    rt.press("Main Camera/CabSwitch");
    rt.stepFrames(2);
  }
  bool active(const char* path) { return rt.find(path)->activeSelf(); }
  Runtime rt;
};

TEST(Level10Scene, FortyNinePatchesWithPulsingMarkersForTheRollersRay) {
  Level10 l;
  l.start();
  ASSERT_NE(l.rt.find("Roller")->getComponent<smoothConcrete>(), nullptr);
  EXPECT_FALSE(l.rt.find("Roller")->getComponent<smoothSand>()->enabled()) << "the mounds' task sleeps here";
  // A missing patch ends the test, because the checks after it would go through null; a wrong tag
  // only records a failure and the loop goes on.
  for (int n = 1; n <= 49; ++n) {
    const std::string name = "Patches/patch" + std::to_string(n);
    GameObject* p = l.rt.find(name);
    ASSERT_NE(p, nullptr) << name;
    EXPECT_EQ(p->tag, "rod") << name;
    ASSERT_NE(p->getComponent<BoxCollider>(), nullptr) << name;
    ASSERT_NE(p->getComponent<MeshRenderer>(), nullptr) << name;
    ASSERT_NE(p->child(0), nullptr) << name;
    // Pulsing is judged from one sample: ten frames after START the scale must differ from 4 x 0.1
    // x 4.8 on at least one axis.
    EXPECT_NE(p->child(0)->transform().localScale(), vec3(4, 0.1f, 4.8f)) << name << ": its marker pulses";
  }
}

TEST(Level10Scene, TheCameraButtonShowsTheCabViewAndTwoPressesPutItBack) {
  Level10 l;
  // find() also returns objects that are switched off, so this pointer can be taken before START
  // and followed through both presses.
  GameObject* cab = l.rt.find("Roller/InnerCamera");
  EXPECT_FALSE(l.active("Main Camera/CabSwitch")) << "it comes in with START";
  l.start();
  EXPECT_EQ(cab->tag, "innerCamera");
  EXPECT_FALSE(cab->activeSelf()) << "the cabin view is off at the start";
  auto* button = l.rt.find("Main Camera/CabSwitch")->getComponent<CameraSwitchScript>();
  EXPECT_EQ(button->InsideCamera.get(), cab) << "found by its tag when the button came in";

  l.pressCab();
  EXPECT_TRUE(cab->activeSelf());
  EXPECT_EQ(l.rt.find("Main Camera/CabSwitch")->getComponent<SpriteRenderer>()->sprite, "cam_inside");
  l.pressCab();
  EXPECT_FALSE(cab->activeSelf());
  EXPECT_EQ(l.rt.find("Main Camera/CabSwitch")->getComponent<SpriteRenderer>()->sprite, "cam_outside");

  // The pause panel puts the button away with the pads.
  l.rt.press("controllers/pause");
  l.rt.stepFrames(2);
  EXPECT_FALSE(l.active("Main Camera/CabSwitch"));
}

}  // namespace
}  // namespace mw
