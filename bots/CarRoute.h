#pragma once
// A car-package vehicle driven along a route of ground points the way a person steers at
// a point ahead (pure pursuit), slowing for turns and the end; pressed against something,
// it backs up a little with the wheels the other way. It says what to press; the bot's
// hands press it (keys on the desktop, fingers on a touch screen).
#include <cstddef>
#include <utility>
#include <vector>

namespace mw {

class GameObject;

struct RoutePoint {
  float x, z;
};

struct CarRouteSpeeds {
  float cruise = 32, slow = 16;  // km/h
  float wheelbase = 2.8f;        // metres, for the pursuit's curve
  float reached = 6;             // metres from a point that count as there
  float slowFor = 0;             // metres before the end to slow; 0: on the last leg
  float turning = 0.5f;          // steering beyond this counts as a turn, taken slow
  float overspeed = 8;           // km/h over the wanted speed before the brake
  int backUpFrames = 90;         // how long it backs up once stuck
};

struct CarPedals {
  bool gas = false, brake = false, right = false, left = false;
};

class CarRoute {
 public:
  CarRoute(std::vector<RoutePoint> points, CarRouteSpeeds speeds) : points_(std::move(points)), speeds_(speeds) {}

  /// What to press this frame to follow the route; nothing when `vehicle` has no car controller.
  CarPedals next(const GameObject& vehicle);

 private:
  std::vector<RoutePoint> points_;
  CarRouteSpeeds speeds_;
  std::size_t leg_ = 0;
  int slow_ = 0, backUp_ = 0;
};

}  // namespace mw
