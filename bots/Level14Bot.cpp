// Plays the car-carrier level as a person would, with W, S, A and D: the white car through the
// gate and up the ramp onto the carrier, then the blue car behind it, then the loaded carrier
// over the bridge into the bay by the house.
#include <algorithm>
#include <cmath>
#include <vector>

#include "bots/BotBase.h"
#include "bots/DriverHands.h"
#include "engine/core/game_object.h"
#include "engine/packages/car/car_physics_controller.h"
#include "engine/runtime/runtime.h"

namespace mw {
namespace {

struct Point {
  float x, z;
};
struct Route {
  const char* vehicle;
  std::vector<Point> points;
  float wheelbase;
};
// Each car is brought to the same spot: straight through the gate and up the ramp.
const Route kFirstCar = {"Car1", {{8, -45}, {8, -30}}, 2.8f};
const Route kSecondCar = {"Car2", {{8, -45}, {8, -30}}, 2.8f};
// Up the road, over the bridge, round to the west and into the bay.
const Route kCarrier = {"finalTruck", {{8, -10}, {8, 16}, {4, 27}, {-4, 32.5f}, {-13, 33}}, 4.3f};

constexpr float kReached = 3.5f;            // metres from a waypoint
constexpr float kCruise = 22, kSlow = 10;   // km/h
constexpr int kStuckFrames = 120, kBackUpFrames = 80;

class Level14Bot : public BotBase {
  void play(Runtime& rt) override {
    for (const Route* r : {&kCarrier, &kSecondCar, &kFirstCar}) {
      GameObject* v = find(rt, r->vehicle);
      if (v && v->activeInHierarchy()) {
        if (r != route_) {
          route_ = r;
          leg_ = 0;
          hands_.letGoOfTheKeys(rt);
        }
        drive(rt, *v);
        return;
      }
    }
  }

  void drive(Runtime& rt, GameObject& vehicle) {
    auto* car = vehicle.getComponent<CarPhysicsController>();
    if (!car) return;
    const std::vector<Point>& points = route_->points;
    const vec3 at = vehicle.transform().position();
    while (leg_ + 1 < points.size() && std::hypot(at.x - points[leg_].x, at.z - points[leg_].z) < kReached) ++leg_;
    const Point to = points[leg_];
    const Local l = toLocal(vehicle.transform(), vec3(to.x, 0, to.z));
    const float kmh = car->forwardSpeedKmh();

    slow_ = std::abs(kmh) < 1 && backUp_ == 0 ? slow_ + 1 : 0;
    if (slow_ > kStuckFrames) {
      backUp_ = kBackUpFrames;
      slow_ = 0;
    }
    bool gas = false, brake = false;
    float steer;
    if (backUp_ > 0) {
      --backUp_;
      brake = true;  // held at a standstill, the brake backs the car up
      steer = l.x > 0 ? -1.0f : 1.0f;
    } else {
      const float d2 = std::max(l.x * l.x + l.z * l.z, 1.0f);
      steer = std::clamp(std::atan(route_->wheelbase * 2 * l.x / d2) * kRad2Deg / 20, -1.0f, 1.0f);  // pure pursuit
      if (l.z < 0) steer = l.x >= 0 ? 1.0f : -1.0f;
      const bool turning = std::abs(steer) > 0.4f || leg_ + 1 == points.size();
      const float wanted = turning ? kSlow : kCruise;
      gas = kmh < wanted;
      brake = kmh > wanted + 6;
    }
    hands_.hold(rt, Key::W, gas);
    hands_.hold(rt, Key::S, brake);
    hands_.hold(rt, Key::D, steer > 0.15f);
    hands_.hold(rt, Key::A, steer < -0.15f);
  }

  DriverHands hands_;
  const Route* route_ = nullptr;
  std::size_t leg_ = 0;
  int slow_ = 0, backUp_ = 0;
};

const BotRegistrar<Level14Bot> registrar("level14");

}  // namespace
}  // namespace mw
