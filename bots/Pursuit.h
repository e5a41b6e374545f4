#pragma once
// How a driving bot aims a `CarController` vehicle: pure pursuit onto a point, which of the
// goals left it can reach driving forward, and a route of points taken in order.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace mw {

class GameObject;
class Transform;

/// The wheels' angle in degrees that puts `vehicle` on a curve through `aim`, a little
/// sharper than the curve, and full lock toward it when it is behind; within ±`maxSteer`.
float pursuitSteer(const Transform& vehicle, vec3 aim, float wheelbase, float maxSteer);

/// True when `point` lies outside both circles the vehicle drives at full lock, so it can
/// be reached driving forward.
bool reachableForward(const Transform& vehicle, vec3 point, float turnRadius);

/// Of `goals`, the one reachable forward that costs least: its distance plus `turnCost`
/// metres a radian of turning toward it. nullptr when none is in reach.
GameObject* cheapestReachable(const Transform& vehicle, const std::vector<GameObject*>& goals, float turnRadius,
                              float turnCost);

/// Points driven in order: one counts as passed within `reach` metres or once behind.
class RouteAhead {
 public:
  RouteAhead(std::vector<vec3> points, float reach) : points_(std::move(points)), reach_(reach) {}
  /// The next point still ahead of `vehicle`; false once the route is driven.
  bool next(const Transform& vehicle, vec3& point);

 private:
  std::vector<vec3> points_;
  float reach_;
  std::size_t next_ = 0;
};

}  // namespace mw
