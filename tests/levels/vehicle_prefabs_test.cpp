// The vehicles on their chassis: the chassis wires each one up, and a vehicle's own parts
// keep the first child slots (some vehicles need a part at a fixed index).
#include <gtest/gtest.h>

#include <string>

#include "driving/CarController.h"
#include "engine/packages/car/car_physics_controller.h"
#include "engine/scene/scene_loader.h"
#include "tests/support/level_test.h"

namespace mw {
namespace {

using VehiclePrefabs = test::LevelTest;

TEST_F(VehiclePrefabs, EachCarControllerVehicleIsWiredByTheChassis) {
  std::string error;
  ASSERT_TRUE(sceneLoader(world())->loadText(world(), R"({"objects": [
    {"prefab": "vehicles/roller", "name": "Roller"},
    {"prefab": "vehicles/tanker", "name": "Tanker"}]})", "vehicles.json", error)) << error;
  // The loader is the same, but its bucket needs level 6's heap and formwork to load.
  for (const char* name : {"Roller", "Tanker"}) {
    SCOPED_TRACE(name);
    const std::string root = name;
    GameObject* v = rt().find(root);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->tag, "Player");
    auto* car = v->getComponent<CarController>();
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(car->wheels.size(), 4u);
    EXPECT_EQ(car->wheels[0].get(), rt().find(root + "/WheelFL"));
    EXPECT_EQ(car->wheels[3].get(), rt().find(root + "/WheelRR"));
    ASSERT_EQ(car->tyre.size(), 4u);
    for (auto& t : car->tyre) EXPECT_NE(t.get(), nullptr);
    EXPECT_EQ(car->tyre[2].get(), rt().find(root + "/TyreRL"));
    ASSERT_EQ(car->frdisks.size(), 2u);
    EXPECT_EQ(car->frdisks[0].get(), rt().find(root + "/FrontYokeL"));
    EXPECT_EQ(car->inerCam.get(), rt().find(root + "/InnerCamera"));
    EXPECT_FALSE(car->inerCam->activeSelf());
    // The vehicle's own parts first, the chassis's after them.
    EXPECT_EQ(v->child(0)->name, "TyreRL");
    EXPECT_EQ(v->child(v->childCount() - 1)->name, "InnerCamera");
  }
}

TEST_F(VehiclePrefabs, AVehicleKeepsTheChildSlotsItFills) {
  // Thirteen parts of its own: child 10 and child 12 are the vehicle's, on either chassis
  // (this dumper has no tyres to turn yet).
  std::string parts;
  for (int i = 0; i < 13; ++i) parts += std::string(i ? ", " : "") + "{\"name\": \"Part" + std::to_string(i) + "\"}";
  std::string error;
  ASSERT_TRUE(sceneLoader(world())->loadText(world(), R"({"objects": [
    {"prefab": "vehicles/chassis", "name": "Dumper", "override": {"CarController": {"tyre": []}},
     "children": [)" + parts + R"(]},
    {"prefab": "vehicles/car_chassis", "name": "Bus", "children": [)" + parts + R"(]}]})", "slots.json", error))
      << error;
  for (const char* name : {"Dumper", "Bus"}) {
    SCOPED_TRACE(name);
    GameObject* v = rt().find(name);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->child(10)->name, "Part10");
    EXPECT_EQ(v->child(12)->name, "Part12");
    EXPECT_GT(v->childCount(), 13u);
  }
  auto* bus = rt().find("Bus")->getComponent<CarPhysicsController>();
  ASSERT_NE(bus, nullptr);
  ASSERT_EQ(bus->wheels.size(), 4u);
  EXPECT_EQ(&bus->wheels[1]->gameObject(), rt().find("Bus/FR"));
  ASSERT_EQ(bus->wheelModels.size(), 4u);
  EXPECT_EQ(bus->wheelModels[3].get(), rt().find("Bus/TyreRR"));
}

}  // namespace
}  // namespace mw
