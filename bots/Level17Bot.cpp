// Plays the lunch delivery as a person at a desktop would: clicks two pizzas and PAY on the
// counter, drags the walker's stick to the pizza car's door, then drives the car up the
// road into the green bay at the house with W, S, A and D, and holds the handbrake there.
#include <algorithm>
#include <cmath>
#include <vector>

#include "bots/BotBase.h"
#include "bots/DriverHands.h"
#include "bots/WalkerHands.h"
#include "engine/core/game_object.h"
#include "engine/packages/car/car_physics_controller.h"
#include "engine/runtime/runtime.h"

namespace mw {
namespace {

struct Point {
  float x, z;
};
// Straight up the road into the bay in front of the house.
const std::vector<Point> kToTheBay = {{6.5f, -20}, {6.5f, 35}};
const char* const kOrder[] = {"PizzaShop/Counter/Medium", "PizzaShop/Counter/Large", "PizzaShop/Counter/Till"};

constexpr int kPressEvery = 20;           // frames between clicks on the counter
constexpr float kDriveReached = 6;        // metres from a driving waypoint
constexpr float kCruise = 34, kSlow = 16;  // km/h
constexpr float kWheelbase = 2.8f;
constexpr int kStuckFrames = 120, kBackUpFrames = 90;

float distance(vec3 p, Point q) { return std::hypot(p.x - q.x, p.z - q.z); }

class Level17Bot : public BotBase {
  void play(Runtime& rt) override {
    GameObject* sedan = find(rt, "Sedan");
    GameObject* walker = find(rt, "Character");
    if (!sedan || !walker) return;
    if (!sedan->activeInHierarchy()) return order(rt);
    if (walker->activeInHierarchy()) return walkToTheDoor(rt, *walker);
    stick_.letGo(rt);
    if (find(rt, "DeliveryBay/Customer")->activeInHierarchy()) return park(rt);
    drive(rt, *sedan);
  }

  // The pizzas, then PAY; PAY again until the car comes.
  void order(Runtime& rt) {
    if (++wait_ < kPressEvery) return;
    wait_ = 0;
    rt.press(kOrder[std::min<std::size_t>(pressed_++, std::size(kOrder) - 1)]);
  }

  void walkToTheDoor(Runtime& rt, GameObject& walker) {
    const vec3 at = walker.transform().position();
    const vec3 door = find(rt, "Sedan/Cubecollidecar")->transform().position();
    const vec3 view = find(rt, "WalkCam")->transform().forward();
    stick_.push(rt, "controllers/Controls/joystick1", WalkerHands::stickFor({door.x - at.x, 0, door.z - at.z}, view));
  }

  void park(Runtime& rt) {
    hands_.hold(rt, Key::W, false);
    hands_.hold(rt, Key::S, false);
    hands_.letGoOfTheKeys(rt);
    hands_.hold(rt, Key::Space, true);
  }

  // Pure pursuit along the road; pressed against something, it backs up a little.
  void drive(Runtime& rt, GameObject& sedan) {
    auto* car = sedan.getComponent<CarPhysicsController>();
    if (!car) return;
    const vec3 at = sedan.transform().position();
    while (leg_ + 1 < kToTheBay.size() && distance(at, kToTheBay[leg_]) < kDriveReached) ++leg_;
    const Point to = kToTheBay[leg_];
    const Local l = toLocal(sedan.transform(), vec3(to.x, 0, to.z));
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
      steer = std::clamp(std::atan(kWheelbase * 2 * l.x / d2) * kRad2Deg / 20, -1.0f, 1.0f);
      if (l.z < 0) steer = l.x >= 0 ? 1.0f : -1.0f;
      const bool lastLeg = leg_ + 1 == kToTheBay.size();
      const float wanted = lastLeg || std::abs(steer) > 0.5f ? kSlow : kCruise;
      gas = kmh < wanted;
      brake = kmh > wanted + 8;
    }
    hands_.hold(rt, Key::W, gas);
    hands_.hold(rt, Key::S, brake);
    hands_.hold(rt, Key::D, steer > 0.15f);
    hands_.hold(rt, Key::A, steer < -0.15f);
  }

  WalkerHands stick_;
  DriverHands hands_;
  int wait_ = 0;
  std::size_t pressed_ = 0, leg_ = 0;
  int slow_ = 0, backUp_ = 0;
};

const BotRegistrar<Level17Bot> registrar("level17");

}  // namespace
}  // namespace mw
