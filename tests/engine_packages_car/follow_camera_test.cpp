#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/packages/car/vehicle_follow_camera.h"
#include "engine/runtime/runtime.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/LevelState.h"
#include "levelflow/classes.h"

namespace mw::test {
namespace {

const char* kFollowScene = R"({ "scene": "follow", "objects": [
  { "name": "Target", "transform": { "position": [0, 0, 0] },
    "components": [ { "type": "Rigidbody", "isKinematic": true } ] },
  { "name": "Cam", "transform": { "position": [30, 2, 30] },
    "components": [
      { "type": "VehicleFollowCamera", "enabled": false, "target": "Target", "distance": 10, "height": 4 },
      { "type": "VehicleFollowCamera", "target": "Target", "targetRigidbody": "Target:Rigidbody", "distance": 10, "height": 4 } ] } ] })";

// The level flow wires its restart flag into the follow camera; its classes bring that in.
std::unique_ptr<Runtime> makeRuntime(const char* scene) {
  registerLevelflowClasses();
  resetLevelState();
  auto rt = std::make_unique<Runtime>(RuntimeOptions{});
  if (!rt->loadSceneJson(scene, "test scene")) throw std::runtime_error(rt->lastError());
  return rt;
}

TEST(VehicleFollowCamera, RestartRequestIsTakenAtCreation) {
  auto rt = makeRuntime(kFollowScene);
  GameDialogs::restartcar = true;  // what the restart button leaves for the reloaded level
  rt->step();
  EXPECT_FALSE(GameDialogs::restartcar);
  auto cams = rt->find("Cam")->getComponents<VehicleFollowCamera>();
  ASSERT_EQ(cams.size(), 2u);
  EXPECT_TRUE(cams[0]->enabled()) << "the first follow camera of the object is switched on";

  cams[0]->setEnabled(false);
  GameDialogs::restartcar = true;
  rt->step();
  EXPECT_FALSE(GameDialogs::restartcar);
  EXPECT_TRUE(cams[0]->enabled()) << "and in every frame after";
}

TEST(VehicleFollowCamera, SettlesBehindAndAboveTheTarget) {
  auto rt = makeRuntime(kFollowScene);
  GameObject& target = *rt->find("Target");
  Transform& cam = rt->find("Cam")->transform();
  rt->step();
  // Placed behind at once, then trails the target as it turns and climbs.
  EXPECT_NEAR(cam.position().z, -10, 1e-3);
  EXPECT_NEAR(cam.position().y, 4, 1e-3);
  target.transform().setPosition({0, 3, 0});
  target.transform().setEulerAngles({0, 90, 0});
  rt->stepFrames(1);
  EXPECT_GT(cam.position().x, -10);
  EXPECT_LT(cam.position().y, 6.9f);
  rt->stepFrames(600);
  EXPECT_NEAR(cam.position().x, -10, 0.05);
  EXPECT_NEAR(cam.position().z, 0, 0.05);
  EXPECT_NEAR(cam.position().y, 7, 0.05);
  vec3 toTarget = glm::normalize(target.transform().position() + vec3(0, 1, 0) - cam.position());
  EXPECT_GT(glm::dot(cam.forward(), toTarget), 0.999f);
}

// A walker's camera: it follows wherever the target goes and turns with it not at all.
TEST(VehicleFollowCamera, WithoutRotationDampingTheViewKeepsItsHeading) {
  auto rt = makeRuntime(kFollowScene);
  GameObject& target = *rt->find("Target");
  auto* follow = rt->find("Cam")->getComponents<VehicleFollowCamera>()[1];
  follow->rotationDamping = 0;
  Transform& cam = rt->find("Cam")->transform();
  rt->step();
  for (int i = 1; i <= 120; ++i) {  // walks sideways, turned to face its way
    target.transform().setPosition({i * 0.1f, 0, 0});
    target.transform().setEulerAngles({0, 90, 0});
    rt->step();
  }
  EXPECT_NEAR(cam.position().x, 12, 1e-3);
  EXPECT_NEAR(cam.position().z, -10, 1e-3) << "still south of it";
  EXPECT_NEAR(cam.forward().x, 0, 1e-3) << "still looking north";
}

}  // namespace
}  // namespace mw::test
