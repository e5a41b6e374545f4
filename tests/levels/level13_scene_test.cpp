// The bus-route level as its traffic and its lives expect it: left alone, the town's traffic
// keeps moving for the whole limit; a knock into a traffic car reaches the bus's lives.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/game_classes.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/packages/car/car_physics_controller.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"
#include "missions/CharterScript.h"
#include "missions/heicalcollision.h"

namespace mw {
namespace {

// Runs the bus level's traffic with no bot at the wheel. SetUp loads level 13, presses START and
// waits ten frames, so both tests begin with the level under way. One test steps the scene past
// the time limit and measures how long each car stands; the other throws the bus at a car and
// follows that car's CharterScript as it is switched off and on again. Cars are numbered from 1 in
// the scene and from 0 in the arrays.
constexpr int kCars = 4;

class Level13Scene : public ::testing::Test {
 protected:
  void SetUp() override {
    registerGameClasses();
    resetLevelState();
    ASSERT_TRUE(rt.loadScene(13)) << rt.lastError();
    rt.world().settings().setInt("LevelOpen", 12);
    rt.step();
    rt.press("Mission/MD/LSB");
    rt.stepFrames(10);
  }
  void TearDown() override { resetLevelState(); }
  GameObject& car(int n) { return *rt.find("Traffic/Cars/TrafficCar" + std::to_string(n)); }

  Runtime rt;
};

TEST_F(Level13Scene, LeftAloneTheTrafficNeverStandsLongerThanTenSecondsUnblocked) {
  std::array<vec3, kCars> last;
  std::array<int, kCars> still{}, longest{};
  for (int n = 0; n < kCars; ++n) last[n] = car(n + 1).transform().position();
  // 18060 frames, 301 s at 60 a second: the run must outlast the level's limit, as the time-up
  // dialog is checked after it.
  const int frames = 301 * 60;
  for (int f = 0; f < frames; ++f) {
    rt.step();
    for (int n = 0; n < kCars; ++n) {
      GameObject& c = car(n + 1);
      const vec3 at = c.transform().position();
      const bool moved = glm::length(at - last[n]) > 1e-4f;
      last[n] = at;
      // Moving or being blocked restarts the count, so only an unbroken unblocked stand adds up:
      // 599 frames pass the check below, 600 fail it.
      if (moved || c.getComponent<CharterScript>()->blocked()) still[n] = 0;
      else longest[n] = std::max(longest[n], ++still[n]);
    }
  }
  for (int n = 0; n < kCars; ++n) EXPECT_LT(longest[n], 10 * 60) << "TrafficCar" << n + 1;
  EXPECT_TRUE(rt.find("Main Camera/Dialogs/TimesUp")->activeSelf());
  for (const auto& line : Log::recent()) EXPECT_EQ(line.find("Engine fault"), std::string::npos) << line;
}

TEST_F(Level13Scene, DrivingIntoATrafficCarCostsALifeAndStopsItThreeSeconds) {
  rt.stepFrames(60);
  GameObject& bus = *rt.find("Bus");
  bus.getComponent<CarPhysicsController>()->canControl = true;  // the driver is aboard
  GameObject& target = car(1);
  const vec3 at = target.transform().position();
  // Five metres short at 8 m/s is about 0.6 s, or 38 frames, to the car's centre if it stood
  // still; the wait allows 120.
  bus.transform().setPosition(at + vec3(-5, 0, 0));
  bus.getComponent<Rigidbody>()->setVelocity(vec3(8, 0, 0));
  int frame = 0;
  while (!rt.logged("trafic car collided1") && frame++ < 120) rt.step();
  ASSERT_TRUE(rt.logged("trafic car collided1"));
  EXPECT_EQ(bus.getComponent<heicalcollision>()->lifeCount, 4);
  EXPECT_FALSE(target.getComponent<CharterScript>()->enabled());
  // Halted and moved away, the bus cannot knock the car again during the three-second wait.
  bus.getComponent<Rigidbody>()->setKinematic(true);
  bus.transform().setPosition(vec3(-18, 0, -48.5f));
  rt.stepFrames(3 * 60 + 5);
  EXPECT_TRUE(target.getComponent<CharterScript>()->enabled()) << "it drives on";
}

}  // namespace
}  // namespace mw
