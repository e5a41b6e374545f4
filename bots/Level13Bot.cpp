// Plays the bus route as a person would: the driver walked to the bus door with the stick,
// then the bus driven round the ring road with W, S, A and D, into each bus bay in turn; it
// brakes for people on the zebras and for traffic in its way rather than waiting for an empty town.
#include <algorithm>
#include <cmath>
#include <vector>

#include "bots/BotBase.h"
#include "bots/DriverHands.h"
#include "bots/WalkerHands.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/packages/car/car_physics_controller.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"

namespace mw {
namespace {

struct Point {
  float x, z;
};
// The bus's lane round the ring: east along the south street, north, west, south; the bays lie on it.
const std::vector<Point> kRoute = {{4, -48.5f},  {15, -48.5f}, {22, -45},   {24.5f, -37}, {24.5f, 26},
                                   {22, 35},     {14, 38.5f},  {-14, 38.5f}, {-22, 35},   {-24.5f, 27},
                                   {-24.5f, -8}};
const char* const kPeople[] = {"Traffic/People/Zebra1", "Traffic/People/Zebra2", "Traffic/People/Stroller1",
                               "Traffic/People/Stroller2"};
const char* const kCars[] = {"Traffic/Cars/TrafficCar1", "Traffic/Cars/TrafficCar2", "Traffic/Cars/TrafficCar3",
                             "Traffic/Cars/TrafficCar4"};

constexpr float kReached = 4;
constexpr float kSpacing = 6;  // metres between the points the bus steers for

// The route with a point every few metres, so the bus keeps to its lane between the corners.
std::vector<Point> denseRoute() {
  std::vector<Point> out{kRoute.front()};
  for (std::size_t i = 1; i < kRoute.size(); ++i) {
    const Point a = kRoute[i - 1], b = kRoute[i];
    const int steps = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.z - a.z) / kSpacing));
    for (int k = 1; k <= steps; ++k) out.push_back({a.x + (b.x - a.x) * k / steps, a.z + (b.z - a.z) * k / steps});
  }
  return out;
}
constexpr float kCruise = 26, kSlow = 13;  // km/h
constexpr float kWheelbase = 4.3f;
constexpr int kStuckFrames = 120, kBackUpFrames = 80;

class Level13Bot : public BotBase {
  void play(Runtime& rt) override {
    GameObject* door = find(rt, "BusDoor");
    if (door && door->activeSelf()) {  // not aboard yet
      GameObject* driver = find(rt, "Driver");
      if (!driver || !driver->activeInHierarchy()) return;
      const vec3 at = driver->transform().position();
      const vec3 view = find(rt, "Main Camera")->transform().forward();
      stick_.push(rt, "controllers/Controls/joystick1", WalkerHands::stickFor(door->transform().position() - at, view));
      return;
    }
    stick_.letGo(rt);
    if (GameObject* bus = find(rt, "Bus")) drive(rt, *bus);
  }

  /// Something in the bus's way within `ahead` metres: a person on the road or a car.
  bool wayBlocked(Runtime& rt, const Transform& bus, float ahead) {
    for (const char* path : kPeople)
      if (GameObject* p = find(rt, path); p && p->activeInHierarchy() && inFront(bus, *p, ahead, 3.2f)) return true;
    for (const char* path : kCars)
      if (GameObject* c = find(rt, path); c && inFront(bus, *c, ahead, 3.6f)) return true;
    return false;
  }
  static bool inFront(const Transform& bus, const GameObject& o, float ahead, float halfWidth) {
    const Local l = toLocal(bus, o.transform().position());
    return l.z > 2 && l.z < ahead && std::abs(l.x) < halfWidth;
  }

  void drive(Runtime& rt, GameObject& bus) {
    auto* car = bus.getComponent<CarPhysicsController>();
    if (!car) return;
    if (bus.getComponent<Rigidbody>()->isKinematic()) {  // held at a bay or the stop line
      hands_.letGoOfTheKeys(rt);
      return;
    }
    const vec3 at = bus.transform().position();
    // A bay puts the bus down on its marker, which may be past the point it was steering for.
    auto passed = [&](Point p) {
      return std::hypot(at.x - p.x, at.z - p.z) < kReached || toLocal(bus.transform(), vec3(p.x, 0, p.z)).z < 0;
    };
    while (leg_ + 1 < route_.size() && passed(route_[leg_])) ++leg_;
    const Point to = route_[leg_];
    const Local l = toLocal(bus.transform(), vec3(to.x, 0, to.z));
    const float kmh = car->forwardSpeedKmh();

    slow_ = std::abs(kmh) < 1 && backUp_ == 0 && !waiting_ ? slow_ + 1 : 0;
    if (slow_ > kStuckFrames) {
      backUp_ = kBackUpFrames;
      slow_ = 0;
    }
    bool gas = false, brake = false;
    float steer;
    waiting_ = false;
    if (backUp_ > 0) {
      --backUp_;
      brake = true;  // held at a standstill, the brake backs the bus up
      steer = l.x > 0 ? -1.0f : 1.0f;
    } else {
      const float d2 = std::max(l.x * l.x + l.z * l.z, 1.0f);
      steer = std::clamp(std::atan(kWheelbase * 2 * l.x / d2) * kRad2Deg / 20, -1.0f, 1.0f);  // pure pursuit
      if (l.z < 0) steer = l.x >= 0 ? 1.0f : -1.0f;
      const float wanted = std::abs(steer) > 0.35f ? kSlow : kCruise;
      if (wayBlocked(rt, bus.transform(), 8 + std::max(kmh, 0.0f) * 0.5f)) {
        waiting_ = true;
        brake = kmh > 0.5f;  // stop, but do not back up into what is behind
      } else {
        gas = kmh < wanted;
        brake = kmh > wanted + 6;
      }
    }
    hands_.hold(rt, Key::W, gas);
    hands_.hold(rt, Key::S, brake);
    hands_.hold(rt, Key::D, steer > 0.08f);
    hands_.hold(rt, Key::A, steer < -0.08f);
  }

  WalkerHands stick_;
  DriverHands hands_;
  std::vector<Point> route_ = denseRoute();
  std::size_t leg_ = 0;
  int slow_ = 0, backUp_ = 0;
  bool waiting_ = false;
};

const BotRegistrar<Level13Bot> registrar("level13");

}  // namespace
}  // namespace mw
