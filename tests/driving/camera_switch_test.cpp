// The cabin camera button and the dragged prop: both are hit through the main camera.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "driving/CameraSwitchScript.h"
#include "driving/Drag7.h"
#include "driving/classes.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"
#include "levelflow/classes.h"

namespace mw {
namespace {

// The main camera at the origin looks along +z at the button 6 m ahead; the cabin camera
// is active at load, as its tag lookup needs; a crate can be put in front of the button.
const char* kCab = R"({"scene":"cab","objects":[
  {"name":"Main Camera","tag":"MainCamera","components":[{"type":"Camera"}]},
  {"name":"Cab","tag":"innerCamera","components":[{"type":"Camera","depth":1}]},
  {"name":"Crate","active":false,"transform":{"position":[0,0,3]},"components":[{"type":"BoxCollider"}]},
  {"name":"CamButton","transform":{"position":[0,0,6]},"components":[
    {"type":"SpriteRenderer","sprite":"cam_outside"},{"type":"BoxCollider","size":[1,1,0.2]},
    {"type":"AudioSource"},{"type":"CameraSwitchScript","clip":"click","cam2":"cam_inside"}]},
  {"name":"Prop","transform":{"position":[1,0.5,10]},"components":[{"type":"BoxCollider","size":[2,2,2]},
    {"type":"Drag7","screenPoint":[0,0,10]}]}]})";

// A fresh runtime with the cab scene for each test, stepped once so that the button has already
// set its starting view. The classes are registered once per process, before the first scene is
// loaded.
struct Cab {
  Cab() {
    static bool registered = false;
    if (!registered) {
      registerLevelflowClasses();
      registerDrivingClasses();
      registered = true;
    }
    resetLevelState();
    rt = std::make_unique<Runtime>();
    // EXPECT and not ASSERT: a fatal assertion returns from the function, which GoogleTest does
    // not allow in a constructor.
    EXPECT_TRUE(rt->loadSceneJson(kCab)) << rt->lastError();
    rt->step();
  }
  // The button lies on the main camera's axis, so the middle of the screen is always over it.
  vec2 centre() const {
    return {float(rt->world().screenWidth()) / 2, float(rt->world().screenHeight()) / 2};
  }
  // Each event gets a frame of its own, so a press and its release are never handled in the same
  // step.
  void mouse(InputEvent::Kind kind, vec2 at) {
    InputEvent e{kind};
    e.position = at;
    rt->pushInput(e);
    rt->step();
  }
  void click(vec2 at) {
    mouse(InputEvent::Kind::MouseDown, at);
    mouse(InputEvent::Kind::MouseUp, at);
  }
  bool cabShown() { return rt->find("Cab")->activeSelf(); }
  std::string picture() { return rt->find("CamButton")->getComponent<SpriteRenderer>()->sprite; }
  std::unique_ptr<Runtime> rt;
};

TEST(CameraSwitchScript, EachPressSwitchesTheCabViewAndTwoRestoreTheStart) {
  Cab c;
  EXPECT_FALSE(c.cabShown()) << "the cabin view starts off";
  EXPECT_EQ(c.picture(), "cam_outside");
  c.click(c.centre());
  EXPECT_TRUE(c.cabShown());
  EXPECT_EQ(c.picture(), "cam_inside");
  c.click(c.centre());
  EXPECT_FALSE(c.cabShown());
  EXPECT_EQ(c.picture(), "cam_outside");

  // A direct call changes the view but not the picture, so the two can disagree until the button
  // is pressed again.
  c.rt->find("CamButton")->getComponent<CameraSwitchScript>()->CameraEnableDisable(true);
  EXPECT_TRUE(c.cabShown());
  EXPECT_EQ(c.picture(), "cam_outside") << "the picture follows the button's own flag only";
}

TEST(CameraSwitchScript, APressOnSomethingInFrontOfTheButtonDoesNothing) {
  Cab c;
  // The crate at z = 3 stands between the camera and the button at z = 6, and takes the hit at the
  // very same screen point.
  c.rt->find("Crate")->setActive(true);
  c.click(c.centre());
  EXPECT_FALSE(c.cabShown());
  EXPECT_EQ(c.picture(), "cam_outside");
  c.click({5, 5});  // beside everything
  EXPECT_FALSE(c.cabShown());
}

TEST(Drag7, KeepsTheOffsetItWasGrabbedAtAndTellsItsListeners) {
  Cab c;
  Camera& cam = *c.rt->find("Main Camera")->getComponent<Camera>();
  auto* drag = c.rt->find("Prop")->getComponent<Drag7>();
  int downs = 0, moves = 0, ups = 0;
  drag->ActionDownEvent.add([&] { ++downs; });
  // The id is kept so that this one listener can be removed halfway through the drag.
  ActionEvent::Id counting = drag->ActionMoveEvent.add([&] { ++moves; });
  drag->ActionUpEvent.add([&] { ++ups; });

  // Grabbed off its centre: the prop does not jump to the pointer.
  vec3 start = c.rt->find("Prop")->transform().position();
  // The prop's centre is (1, 0.5, 10) and its box is 2 m wide, so this is the point (1.6, 0.9, 9)
  // on its front face.
  vec2 grab = vec2(cam.worldToScreenPoint(start + vec3(0.6f, 0.4f, -1)));
  c.mouse(InputEvent::Kind::MouseDown, grab);
  EXPECT_TRUE(drag->dragging());
  EXPECT_FALSE(Input::get().cursorVisible());
  // A move to the same place must leave the prop where it is. A drag that forgot the grab offset
  // would pull the centre under the pointer here.
  c.mouse(InputEvent::Kind::MouseMove, grab);
  EXPECT_NEAR(glm::length(c.rt->find("Prop")->transform().position() - start), 0, 1e-3f);

  vec3 target = start + vec3(-2, 1, 0);
  // The pointer's shift is measured between the centre's two positions, which have the same depth.
  // Adding it to the grab point, not aiming at the target, keeps the offset in play.
  vec3 along = cam.worldToScreenPoint(target) - cam.worldToScreenPoint(start);
  c.mouse(InputEvent::Kind::MouseMove, grab + vec2(along));
  EXPECT_NEAR(glm::length(c.rt->find("Prop")->transform().position() - target), 0, 1e-2f);
  drag->ActionMoveEvent.remove(counting);
  // The third move of the drag comes after the listener was removed, so the count stays at 2.
  c.mouse(InputEvent::Kind::MouseMove, grab);
  c.mouse(InputEvent::Kind::MouseUp, grab);
  EXPECT_FALSE(drag->dragging());
  EXPECT_TRUE(Input::get().cursorVisible());
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(moves, 2);
  EXPECT_EQ(ups, 1);
}

}  // namespace
}  // namespace mw
