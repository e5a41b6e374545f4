// The level 11 scene as the crew's hand-overs and the level flow expect it: which stick
// walks the robot in each stage, what the pause brings back, and the truck's stage.
#include <gtest/gtest.h>

#include <string>

#include "engine/packages/car/car_physics_controller.h"
#include "engine/packages/walker/OnScreenJoystick.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "levelflow/TimeController.h"
#include "tests/support/level_test.h"

namespace mw {
namespace {

class Level11Scene : public test::LevelTest {
 protected:
  void SetUp() override {
    test::LevelTest::SetUp();
    load(11);
    rt().press("Mission/MD/LSB");
    rt().stepFrames(10);
  }
  bool on(const char* path) { return rt().find(path)->activeInHierarchy(); }
  GameObject& robot() { return *rt().find("Robot"); }
  /// Drags a stick with the mouse (toward the top of the screen) for `frames`, then lets go.
  void walkNorthWith(const char* stick, int frames) {
    const vec2 c = rt().find(stick)->require<OnScreenJoystick>().screenCentre();
    rt().pushInput({InputEvent::Kind::MouseDown, c});
    rt().step();
    rt().pushInput({InputEvent::Kind::MouseMove, c + vec2(0, 200)});
    rt().stepFrames(frames);
    rt().pushInput({InputEvent::Kind::MouseUp, c + vec2(0, 200)});
    rt().step();
  }
  /// Puts the robot south of a cube and walks it north into it with the W key.
  void walkInto(const char* cube) {
    const vec3 at = rt().find(cube)->transform().position();
    robot().transform().setPosition(vec3(at.x, 0.02f, at.z - 3));
    InputEvent w{InputEvent::Kind::KeyDown};
    w.key = Key::W;
    rt().pushInput(w);
    rt().stepFrames(60);
    w.kind = InputEvent::Kind::KeyUp;
    rt().pushInput(w);
    rt().step();
  }
};

TEST_F(Level11Scene, EachStageHasItsOwnStickForTheSameRobot) {
  EXPECT_FALSE(loggedContaining("has no ending after the second hand-over"));
  EXPECT_TRUE(on("controllers/Controls/joystick1"));
  EXPECT_FALSE(on("controllers/Controls/joystick2"));
  EXPECT_TRUE(rt().find("CarCam")->require<Camera>().isActiveAndEnabled());

  vec3 before = robot().transform().position();
  walkNorthWith("controllers/Controls/joystick1", 30);
  EXPECT_GT(robot().transform().position().z, before.z + 1.5f) << "the first stick walks the white robot";

  walkInto("Yard/des1/des1Cube");
  ASSERT_TRUE(logged("Car Collided with the box!"));
  EXPECT_FALSE(on("controllers/Controls/joystick1"));
  EXPECT_TRUE(on("controllers/Controls/joystick2"));
  EXPECT_FALSE(on("Robot/whiteRobot"));
  EXPECT_TRUE(on("Robot/yellowRobot"));
  EXPECT_TRUE(rt().find("Main Camera")->require<Camera>().isActiveAndEnabled());
  before = robot().transform().position();
  walkNorthWith("controllers/Controls/joystick2", 30);
  EXPECT_GT(robot().transform().position().z, before.z + 1.5f) << "the second stick walks the same object on";

  // Paused and resumed, the level brings back the stick of this stage and not the other.
  rt().press("controllers/pause");
  rt().stepFrames(2);
  ASSERT_TRUE(on("Main Camera/Dialogs/Paused"));
  rt().press("Main Camera/Dialogs/Paused/Resume");
  rt().stepFrames(2);
  EXPECT_FALSE(on("controllers/Controls/joystick1"));
  EXPECT_TRUE(on("controllers/Controls/joystick2"));
  EXPECT_FALSE(on("controllers/Controls/Pedals")) << "the truck's pedals wait for the truck";
}

TEST_F(Level11Scene, TheSecondCubeHandsTheLoadedTruckToThePlayer) {
  walkInto("Yard/des1/des1Cube");
  walkInto("Yard/des2/des2Cube");
  ASSERT_TRUE(logged("Car2 Collided with the box!"));
  EXPECT_FALSE(on("Yard/EmptyTruck"));
  EXPECT_TRUE(on("LoadedTruck"));
  EXPECT_TRUE(on("LoadedTruckCam"));
  EXPECT_TRUE(on("TruckBay/truckDesCube"));
  EXPECT_FALSE(on("controllers/Controls/joystick2"));
  for (const char* pad : {"gas", "brake", "handbrake", "left", "right"}) {
    GameObject* o = rt().find(std::string("controllers/Controls/Pedals/") + pad);
    EXPECT_TRUE(o->activeInHierarchy() && o->require<Image>().enabled()) << pad;
  }
  EXPECT_EQ(TimeController::Percentage, 66);

  // The truck answers its gas pedal (the car package's controller).
  GameObject& truck = *rt().find("LoadedTruck");
  const vec3 from = truck.transform().position();
  vec2 gas;
  std::string why;
  ASSERT_TRUE(rt().screenPosition("controllers/Controls/Pedals/gas", gas, why)) << why;
  rt().pushInput({InputEvent::Kind::MouseDown, gas});
  rt().stepFrames(120);
  EXPECT_GT(truck.transform().position().z, from.z + 5);
  EXPECT_GT(truck.require<CarPhysicsController>().forwardSpeedKmh(), 10);
}

}  // namespace
}  // namespace mw
