/*
 * Turns world points into driving choices by first moving them into the vehicle's own frame, where
 * x is the offset to the side and z the distance ahead.
 */
#include "bots/Pursuit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "bots/DriverHands.h"
#include "engine/core/game_object.h"

namespace mw {

float pursuitSteer(const Transform& vehicle, vec3 aim, float wheelbase, float maxSteer) {
  const Local l = toLocal(vehicle, aim);
  // The floor of 1 keeps an aim right on the vehicle from dividing by zero.
  const float d2 = std::max(l.x * l.x + l.z * l.z, 1.0f);
  float steer = std::atan(wheelbase * 2 * l.x / d2) * kRad2Deg;
  if (l.z < 0) steer = l.x >= 0 ? maxSteer : -maxSteer;
  return std::clamp(steer * 1.3f, -maxSteer, maxSteer);
}

bool reachableForward(const Transform& vehicle, vec3 point, float turnRadius) {
  const Local l = toLocal(vehicle, point);
  // The full-lock circles have their centres turnRadius to either side. With a radius of 5, a
  // point at x 5, z 3 is 3 from one centre and fails; x 0, z 10 is 11.2 from both and passes.
  return std::min(std::hypot(l.x - turnRadius, l.z), std::hypot(l.x + turnRadius, l.z)) > turnRadius;
}

GameObject* cheapestReachable(const Transform& vehicle, const std::vector<GameObject*>& goals, float turnRadius,
                              float turnCost) {
  GameObject* best = nullptr;
  float bestCost = std::numeric_limits<float>::max();
  for (GameObject* g : goals) {
    if (!reachableForward(vehicle, g->transform().position(), turnRadius)) continue;
    const Local l = toLocal(vehicle, g->transform().position());
    const float cost = std::hypot(l.x, l.z) + turnCost * std::abs(std::atan2(l.x, l.z));
    if (cost < bestCost) {
      bestCost = cost;
      best = g;
    }
  }
  return best;
}

bool RouteAhead::next(const Transform& vehicle, vec3& point) {
  while (next_ < points_.size()) {
    const Local l = toLocal(vehicle, points_[next_]);
    // next_ only moves on, so a passed point never comes back.
    if (std::hypot(l.x, l.z) > reach_ && l.z > 0) break;
    ++next_;  // reached or passed
  }
  if (next_ >= points_.size()) return false;
  point = points_[next_];
  return true;
}

}  // namespace mw
