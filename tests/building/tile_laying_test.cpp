// The tile level's dumper: the shop stop, the design choice, the load, the home stop, the
// tiles applied, the shortcut cube; and its pointer.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/ui/ui.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/TimeController.h"
#include "levelflow/classes.h"
#include "tasks/building/Playercontroller.h"
#include "tasks/building/TargetPod.h"
#include "tasks/building/classes.h"
#include "tests/support/task_scene.h"

namespace mw::test {
namespace {

// The scene's newMaterials as colour vectors, in the same order: design n is kDesigns[n - 1], so
// design 3 is blue.
const vec4 kDesigns[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};

// Ten parts before the pointer (child 10), then one before the load (child 12).
std::string dumperChildren() {
  std::string c;
  // The parts are padding that puts the pointer and the load at their child positions. Adding or
  // removing one shifts both.
  for (int i = 0; i < 10; ++i) c += R"({"name":"part)" + std::to_string(i) + R"("},)";
  c += R"({"name":"Pointer","components":[{"type":"TargetPod","destination":"Shop"}]},)";
  c += R"({"name":"part11"},)";
  c += R"({"name":"Load","active":false,"components":[{"type":"MeshRenderer"}]})";
  return c;
}

// The dumper's left, right and up are the choice panel, the apply control and the home marker, and
// all three start inactive. The main camera starts disabled with CarCam on, so a switch of view
// can be seen. Without withPause the pause button is left out altogether, not merely hidden.
std::string tileScene(bool withPause = true) {
  return R"({"scene":"task","objects":[
    {"name":"Main Camera","tag":"MainCamera","components":[{"type":"Camera","enabled":false},
      {"type":"TimeController","enabled":false},
      {"type":"GameDialogs","success":"Dialogs/Success","btnView":"controllers/view",
       "gas":"controllers/gas","brake":"controllers/brake","left":"controllers/left",
       "right":"controllers/right","handbrake":"controllers/handbrake"}]},
    {"name":"Dialogs","children":[{"name":"Success","active":false}]},
    {"name":"controllers","children":[)" +
         std::string(withPause ? R"({"name":"pause"},)" : "") + R"(
      {"name":"view"},{"name":"gas","components":[{"type":"Image"}]},{"name":"brake","components":[{"type":"Image"}]},
      {"name":"left","components":[{"type":"Image"}]},{"name":"right","components":[{"type":"Image"}]},
      {"name":"handbrake","components":[{"type":"Image"}]}]},
    {"name":"CarCam","components":[{"type":"Camera"}]},
    {"name":"Shop","transform":{"position":[0,0,40]}},
    {"name":"Choice","active":false},{"name":"Apply","active":false},{"name":"Bubbles","active":false},
    {"name":"Home","active":false,"transform":{"position":[-30,0,0]}},
    {"name":"House","components":[{"type":"MeshRenderer"}]},
    {"name":"des1","tag":"des1Cube","components":[{"type":"BoxCollider","isTrigger":true}]},
    {"name":"des2","tag":"des2Cube","components":[{"type":"BoxCollider","isTrigger":true}]},
    {"name":"des3","tag":"des3Cube","components":[{"type":"BoxCollider","isTrigger":true}]},
    {"name":"plot","tag":"plot","components":[{"type":"BoxCollider","isTrigger":true}]},
    {"name":"other","tag":"rod","components":[{"type":"BoxCollider","isTrigger":true}]},
    {"name":"Dumper","transform":{"position":[0,0,-40]},
     "components":[{"type":"Rigidbody","useGravity":false},
      {"type":"Playercontroller","left":"Choice","right":"Apply","up":"Home","mainCam":"Main Camera",
       "carCam":"CarCam","house":"House","bubles":"Bubbles",
       "newMaterials":["#FF0000","#00FF00","#0000FF"]}],
     "children":[)" +
         dumperChildren() + "]}]}";
}

// One loaded tile level per instance. The constructor runs the first frame, so a test starts with
// components that have already been stepped; level is the scene number the level is loaded as.
struct TileLevel {
  explicit TileLevel(int level = 16, bool withPause = true) {
    // A function-local static runs its initializer once per process, so the classes are registered
    // before the first scene needs them and not again for later instances.
    static const bool registered = [] {
      registerLevelflowClasses();
      registerBuildingClasses();
      return true;
    }();
    (void)registered;
    Log::clear();
    rt = loadTaskScene(tileScene(withPause), level);
    rt->step();
    dumper = rt->find("Dumper")->getComponent<Playercontroller>();
  }
  // The runtime goes first, so its objects are gone before the shared level state is cleared for
  // the next test.
  ~TileLevel() {
    rt.reset();
    resetLevelState();
  }
  // The path must exist, since the result of find is dereferenced unchecked. For an object that
  // may have been removed, call rt->find and compare with nullptr.
  GameObject& obj(const std::string& path) { return *rt->find(path); }
  /// The dumper drives into the object, as the physics delivers it.
  void enter(const std::string& path) {
    Collider& c = *obj(path).getComponent<Collider>();
    rt->world().guarded(*dumper, "onTriggerEnter", [&] { dumper->onTriggerEnter(c); });
    rt->step();
  }
  /// What a button bound to `method` does.
  void press(const char* method, Arg arg = {}) { sendMessage(&obj("Dumper"), method, arg); }
  // Adding 0.5 rounds to the nearest frame, so 0.2 s gives 12 frames even if the float product
  // falls just short of 12.
  void seconds(float s) { rt->stepFrames(static_cast<int>(s * 60 + 0.5f)); }
  bool frozen() { return obj("Dumper").getComponent<Rigidbody>()->isKinematic(); }
  bool won() { return obj("Dialogs/Success").activeSelf(); }
  vec4 loadColour() { return obj("Dumper/Load").getComponent<MeshRenderer>()->material.color; }
  vec4 houseColour() { return obj("House").getComponent<MeshRenderer>()->material.color; }
  TargetPod& pointer() { return *obj("Dumper/Pointer").getComponent<TargetPod>(); }

  std::unique_ptr<Runtime> rt;
  Playercontroller* dumper = nullptr;
};

TEST(TileLaying, AtTheShopTheDumperStopsTheChoiceShowsAndConfirmingLoadsDesignOne) {
  TileLevel t;
  t.enter("des2");
  EXPECT_EQ(t.rt->find("des2"), nullptr) << "the stop acts once";
  EXPECT_TRUE(t.frozen());
  EXPECT_TRUE(t.obj("Choice").activeSelf());
  // The pointer already has its next target while the choice is still open; the progress moves
  // only with the confirmation below.
  EXPECT_EQ(t.pointer().destination.get(), &t.obj("Home"));
  EXPECT_EQ(TimeController::Percentage, 0);

  // No SelectTile came before, so this also shows that design 1 is the default.
  t.press("Selected");
  EXPECT_EQ(TimeController::Percentage, 50);
  EXPECT_TRUE(t.obj("Dumper/Load").activeSelf());
  EXPECT_EQ(t.loadColour(), kDesigns[0]);
  EXPECT_TRUE(t.obj("Home").activeSelf());
  EXPECT_FALSE(t.frozen());
  EXPECT_FALSE(t.obj("Choice").activeSelf());
}

// Numbers no button means are refused with a line, and the earlier choice stands.
TEST(TileLaying, DesignThreeGoesOnTheLoadAndOnTheHouseWhateverNumbersComeAfter) {
  TileLevel t;
  t.enter("des2");
  t.press("SelectTile", 3);
  // 0 and 4 lie just outside the range 1 to 3, and -1 covers a negative number.
  for (int wrong : {0, 4, -1}) {
    t.press("SelectTile", wrong);
    EXPECT_EQ(t.dumper->SelectedTileNum, 3) << wrong;
  }
  EXPECT_TRUE(t.rt->logged("Playercontroller: there is no tile design 4 (1 to 3); design 3 stays chosen"));
  t.press("Selected");
  EXPECT_EQ(t.loadColour(), kDesigns[2]);
  EXPECT_FALSE(t.frozen()) << "the confirm went all the way";
  // The house is coloured much later than the load but from the same stored number, so the refused
  // presses must not have changed it for either.
  t.enter("des3");
  t.press("changeTiles");
  EXPECT_EQ(t.houseColour(), kDesigns[2]);
  t.rt->step();
  EXPECT_TRUE(t.rt->logged("SelectedTileNum = 3"));
}

TEST(TileLaying, HomeSetsAHundredAtOnceButTheDialogComesFiveSecondsAfterApplying) {
  TileLevel t;
  t.enter("des2");
  t.press("Selected");
  t.enter("des3");
  EXPECT_EQ(TimeController::Percentage, 100);
  EXPECT_EQ(t.rt->find("des3"), nullptr);
  EXPECT_FALSE(t.pointer().enabled());
  EXPECT_TRUE(t.frozen());
  EXPECT_TRUE(t.obj("Main Camera").getComponent<Camera>()->enabled());
  EXPECT_FALSE(t.obj("CarCam").activeSelf());
  EXPECT_TRUE(t.obj("Apply").activeSelf());
  EXPECT_FALSE(t.obj("controllers/pause").activeSelf());
  EXPECT_FALSE(t.obj("controllers/view").activeSelf());
  // The pedals lose only their picture and their objects are not checked, whereas pause and view
  // above are switched off as whole objects.
  for (const char* pedal : {"gas", "brake", "left", "right", "handbrake"})
    EXPECT_FALSE(t.obj(std::string("controllers/") + pedal).getComponent<Image>()->enabled()) << pedal;

  // Ten seconds is twice the dialog's delay, so a countdown started by the arrival would show
  // here. The delay is counted from changeTiles instead: the checks after it fall at 4.9 s and 5.1
  // s.
  t.seconds(10);
  EXPECT_FALSE(t.won()) << "reaching home is not the win";
  t.press("changeTiles");
  EXPECT_TRUE(t.obj("Bubbles").activeSelf());
  EXPECT_FALSE(t.obj("Apply").activeSelf());
  EXPECT_EQ(t.houseColour(), kDesigns[0]);
  t.seconds(4.9f);
  EXPECT_FALSE(t.won());
  t.seconds(0.2f);
  EXPECT_TRUE(t.won());
}

// Without its pause button the home stop still freezes, switches the camera and shows the
// apply control, so the level can be finished.
TEST(TileLaying, HomeWithoutAPauseButtonStillGoesAllTheWay) {
  TileLevel t(16, false);
  t.enter("des2");
  t.press("Selected");
  t.enter("des3");
  // The view button and the handbrake picture stand for the remaining controls: they must still be
  // hidden although the pause button cannot be found.
  EXPECT_FALSE(t.obj("controllers/view").activeSelf());
  EXPECT_FALSE(t.obj("controllers/handbrake").getComponent<Image>()->enabled());
  EXPECT_TRUE(t.frozen());
  EXPECT_TRUE(t.obj("Main Camera").getComponent<Camera>()->enabled());
  EXPECT_FALSE(t.obj("CarCam").activeSelf());
  EXPECT_TRUE(t.obj("Apply").activeSelf());
  t.press("changeTiles");
  t.seconds(5.1f);
  EXPECT_TRUE(t.won());
}

TEST(TileLaying, TheShortcutCubeFreezesAfterOneSecondAndWinsAfterTwo) {
  TileLevel t;
  t.enter("des1");
  EXPECT_EQ(TimeController::Percentage, 100);
  // enter() has already run one frame, so the checks come after 55, 67 and 127 frames, on either
  // side of the freeze at 60 and past the win at 120.
  t.seconds(0.9f);
  EXPECT_FALSE(t.frozen());
  t.seconds(0.2f);
  EXPECT_TRUE(t.frozen());
  EXPECT_FALSE(t.won());
  t.seconds(1);
  EXPECT_TRUE(t.won());
}

TEST(TileLaying, ThePlotShowsTheApplyControlInThePanelSlotAndOtherTagsDoNothing) {
  TileLevel t;
  t.enter("other");
  EXPECT_FALSE(t.obj("Apply").activeSelf());
  EXPECT_FALSE(t.frozen());
  EXPECT_EQ(TimeController::Percentage, 0);
  t.enter("plot");
  EXPECT_TRUE(t.obj("Apply").activeSelf());
  // The apply control also goes into the dialogs' joyStick1 field, so the test compares the object
  // itself and not just its visibility.
  EXPECT_EQ(t.obj("Main Camera").getComponent<GameDialogs>()->joyStick1.get(), &t.obj("Apply"));
}

// The level selection (scene 2) is the one scene whose clock takes the dumper's views.
TEST(TileLaying, OnlySceneTwoHandsTheViewsToTheClock) {
  // 3 is the neighbour of the special scene and 16 is the tile level itself. Each pass builds a
  // fresh level, and the one before it is destroyed at the end of its pass.
  for (int level : {2, 3, 16}) {
    SCOPED_TRACE(level);
    TileLevel t(level);
    // The clock is disabled in the scene, yet its fields can be filled and read.
    auto& clock = *t.obj("Main Camera").getComponent<TimeController>();
    const bool wired = level == 2;
    EXPECT_EQ(clock.leftCube.get(), wired ? &t.obj("Choice") : nullptr);
    EXPECT_EQ(clock.rightCube.get(), wired ? &t.obj("Apply") : nullptr);
    EXPECT_EQ(clock.upCube.get(), wired ? &t.obj("Home") : nullptr);
    EXPECT_EQ(clock.Car.get(), wired ? &t.obj("Dumper") : nullptr);
  }
}

TEST(TargetPod, FacesItsDestinationEveryFrame) {
  TileLevel t;
  GameObject& pod = t.obj("Dumper/Pointer");
  // The cosine between the pointer's forward axis and the direction to the target, both in world
  // space because the pointer is a child of the dumper. 1 means it points straight at it.
  auto facing = [&](const char* target) {
    vec3 to = glm::normalize(t.obj(target).transform().position() - pod.transform().position());
    return glm::dot(pod.transform().forward(), to);
  };
  EXPECT_NEAR(facing("Shop"), 1, 1e-4);
  // This puts the shop level with the dumper along x, a quarter turn from where it was. A pointer
  // that aimed only once would now give 0.
  t.obj("Shop").transform().setPosition({25, 0, -40});
  t.rt->step();
  EXPECT_NEAR(facing("Shop"), 1, 1e-4);
  t.enter("des2");
  EXPECT_NEAR(facing("Home"), 1, 1e-4);
}

}  // namespace
}  // namespace mw::test
