// Physics and animation components set from scene text, and clear errors for bad values.
#include "engine/fx/classes.h"
#include "engine/physics/classes.h"
#include "engine/scene/scene_loader.h"
#include "tests/support/physics_test.h"

namespace mw::test {
namespace {

// Registers the physics and animation classes before a test loads text, since the scenes name
// their components by type.
class SceneFieldsTest : public PhysicsTest {
 protected:
  SceneLoader loader{"."};
  void SetUp() override {
    registerPhysicsClasses();
    registerFxClasses();
  }
  // Takes the objects as bare JSON, separated by commas, and wraps them in a minimal scene.
  // Returns whether loading worked; on failure the message is in error.
  bool load(const std::string& objects, std::string& error) {
    return loader.loadText(world, R"({"scene": "t", "objects": [)" + objects + "]}", "t.json", error);
  }
};

// One scene covers plain numbers, vectors, flags, nested children and a clip with its tracks. Each
// value read back below was written in the text.
TEST_F(SceneFieldsTest, FieldsReachTheComponents) {
  std::string error;
  ASSERT_TRUE(load(R"(
    {"name": "Roller", "transform": {"position": [0, 2, 0]}, "components": [
      {"type": "Rigidbody", "mass": 8000, "isKinematic": true, "centerOfMass": [0, -0.5, 0]},
      {"type": "BoxCollider", "size": [2, 1, 4], "center": [0, 0.5, 0]}],
     "children": [
      {"name": "Wheel", "transform": {"position": [1, -0.5, 1.5]},
       "components": [{"type": "WheelCollider", "radius": 0.6, "steerAngle": 10}]},
      {"name": "Drum", "components": [{"type": "MeshCollider", "mesh": "cylinder", "isTrigger": true}]}]},
    {"name": "Arm", "components": [{"type": "Animation", "defaultClip": "idle", "playAutomatically": true,
      "clips": [{"name": "idle", "length": 1.5, "loop": true,
                 "tracks": [{"path": "", "keys": [{"time": 0, "position": [0, 0, 0]},
                                                  {"time": 1.5, "position": [0, 3, 0], "rotation": [0, 90, 0]}]}]}]}]}
  )", error)) << error;
  GameObject* roller = world.findPath("Roller");
  auto* rb = roller->getComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(rb->mass, 8000);
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_EQ(rb->centerOfMass, vec3(0, -0.5f, 0));
  EXPECT_EQ(roller->getComponent<BoxCollider>()->size, vec3(2, 1, 4));
  EXPECT_FLOAT_EQ(world.findPath("Roller/Wheel")->getComponent<WheelCollider>()->radius, 0.6f);
  EXPECT_TRUE(world.findPath("Roller/Drum")->getComponent<MeshCollider>()->isTrigger);
  auto* anim = world.findPath("Arm")->getComponent<Animation>();
  EXPECT_FLOAT_EQ(anim->clipLength("idle"), 1.5f);
  EXPECT_TRUE(anim->isPlaying("idle"));
  // Three steps of 0.25 s reach 0.75 s, half of the 1.5 s clip, so the arm is halfway from y = 0
  // to y = 3. The clip started by itself, as playAutomatically asks.
  for (int i = 0; i < 3; ++i) world.step(0.25f);
  EXPECT_NEAR(world.findPath("Arm")->transform().position().y, 1.5f, 1e-3f);
  // The loaded body is in the world: a ray from above finds the box, raised by its centre.
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 10, -1}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject(), roller);
  // The roller stands at y = 2 and its box is raised by 0.5 and 1 m high, so the top is at 2 + 0.5
  // + 0.5 = 3. Being kinematic, it has not fallen during the steps above.
  EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f);
}

TEST_F(SceneFieldsTest, BadValuesNameTheField) {
  // Pairs the text of one faulty component with a word the error must contain: the field's name
  // or, for the unknown mesh, the bad value itself. The third case leaves the clip's name out, and
  // the fourth gives a position two numbers instead of three.
  struct Case {
    const char* component;
    const char* expected;
  } cases[] = {
      {R"({"type": "MeshCollider", "mesh": "teapot"})", "teapot"},
      {R"({"type": "CapsuleCollider", "direction": 3})", "direction"},
      {R"({"type": "Animation", "clips": [{"length": 1}]})", "name"},
      {R"({"type": "Animation", "clips": [{"name": "walk", "tracks": [{"keys": [{"time": 0, "position": [1, 2]}]}]}]})",
       "position"},
      {R"({"type": "Rigidbody", "mass": "heavy"})", "mass"},
  };
  for (const Case& c : cases) {
    // Declared anew for each case, so a message left from an earlier one cannot satisfy the
    // checks.
    std::string error;
    EXPECT_FALSE(load(std::string(R"({"name": "Thing", "components": [)") + c.component + "]}", error)) << c.component;
    // The message must name the object as well as the field, so that the faulty place can be found
    // in a large scene.
    EXPECT_NE(error.find("Thing"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace mw::test
