/*
 * Turns a car's pose and speed into the presses for one frame: it moves on past reached points,
 * checks for a standstill, then backs up or steers. The leg and both counters carry over between
 * calls, so one route serves one car, called once a frame.
 */
#include "bots/CarRoute.h"

#include <algorithm>
#include <cmath>

#include "bots/DriverHands.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/packages/car/car_physics_controller.h"

namespace mw {
namespace {

constexpr int kStuckFrames = 120;  // at a standstill with the gas held: pressed against something

float distance(vec3 p, RoutePoint q) { return std::hypot(p.x - q.x, p.z - q.z); }

}  // namespace

CarPedals CarRoute::next(const GameObject& vehicle) {
  auto* car = vehicle.getComponent<CarPhysicsController>();
  if (!car || points_.empty()) return {};
  const vec3 at = vehicle.transform().position();
  while (leg_ + 1 < points_.size() && distance(at, points_[leg_]) < speeds_.reached) ++leg_;
  const RoutePoint to = points_[leg_];
  const Local l = toLocal(vehicle.transform(), vec3(to.x, 0, to.z));
  const float kmh = car->forwardSpeedKmh();

  // Not counted while backing up; the 121st slow frame in a row starts a back-up.
  slow_ = std::abs(kmh) < 1 && backUp_ == 0 ? slow_ + 1 : 0;
  if (slow_ > kStuckFrames) {
    backUp_ = speeds_.backUpFrames;
    slow_ = 0;
  }
  CarPedals p;
  float steer;
  if (backUp_ > 0) {
    --backUp_;
    p.brake = true;  // held at a standstill, the brake backs the car up
    steer = l.x > 0 ? -1.0f : 1.0f;
  } else {
    const float d2 = std::max(l.x * l.x + l.z * l.z, 1.0f);
    // Pursuit curvature 2x / d2 times the wheelbase gives the wheel angle, with 20 degrees as full
    // lock. For x = 3, z = 10: atan(2.8 * 6 / 109) is 8.8 degrees, so steer is 0.44.
    steer = std::clamp(std::atan(speeds_.wheelbase * 2 * l.x / d2) * kRad2Deg / 20, -1.0f, 1.0f);
    if (l.z < 0) steer = l.x >= 0 ? 1.0f : -1.0f;  // the point is behind: full lock toward it
    const bool nearTheEnd =
        speeds_.slowFor > 0 ? distance(at, points_.back()) < speeds_.slowFor : leg_ + 1 == points_.size();
    const float wanted = nearTheEnd || std::abs(steer) > speeds_.turning ? speeds_.slow : speeds_.cruise;
    p.gas = kmh < wanted;
    p.brake = kmh > wanted + speeds_.overspeed;
  }
  p.right = steer > 0.15f;
  p.left = steer < -0.15f;
  return p;
}

}  // namespace mw
