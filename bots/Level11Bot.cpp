// Plays the crew level as a person would: the walker's stick dragged toward the car's door
// and then up the ramp to the truck's cab, then the loaded truck driven to the bay by the
// house with W, S, A and D (on Android: fingers on the stick and on the truck's pedals).
#include <cmath>
#include <string>
#include <vector>

#include "bots/BotBase.h"
#include "bots/CarRoute.h"
#include "bots/DriverHands.h"
#include "bots/WalkerHands.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/runtime/runtime.h"

namespace mw {
namespace {

struct Point {
  float x, z;
};
// Around the car's nose to the foot of the low ramp, then up it to the car's door.
const std::vector<Point> kToTheCar = {{-18.5f, -40}, {-13.5f, -40}};
// Around the car's nose, to the foot of the truck's ramp, then up it to the cab.
const std::vector<Point> kToTheTruck = {{-14.6f, -36.5f}, {0.3f, -33.2f}, {6.5f, -33.2f}};

constexpr float kReached = 0.7f;         // metres from a walking waypoint
constexpr const char* kPedals = "controllers/Controls/Pedals/";

float distance(vec3 p, Point q) { return std::hypot(p.x - q.x, p.z - q.z); }

// The pedals as fingers on the screen (Android): each one down while its pedal is wanted.
class PedalFingers {
 public:
  void hold(Runtime& rt, const char* pedal, int finger, bool down) {
    bool& held = held_[finger];
    if (held == down) return;
    vec2 at;
    std::string why;
    if (!rt.screenPosition(std::string(kPedals) + pedal, at, why)) return;
    InputEvent e{down ? InputEvent::Kind::TouchBegan : InputEvent::Kind::TouchEnded};
    e.position = at;
    e.finger = finger;
    rt.pushInput(e);
    held = down;
  }

 private:
  bool held_[8] = {};
};

class Level11Bot : public BotBase {
 public:
  bool playsOn(int) const override { return true; }

 private:
  void play(Runtime& rt) override {
    GameObject* truck = find(rt, "LoadedTruck");
    if (truck && truck->activeInHierarchy()) {
      stick_.letGo(rt);
      drive(rt, *truck);
      return;
    }
    GameObject* robot = find(rt, "Robot");
    if (!robot || !robot->activeInHierarchy()) return;
    const bool first = find(rt, "Yard/des1/des1Cube")->activeInHierarchy();
    if (first != firstStage_) {
      firstStage_ = first;
      step_ = 0;
    }
    walk(rt, *robot, first ? kToTheCar : kToTheTruck,
         first ? "controllers/Controls/joystick1" : "controllers/Controls/joystick2");
  }

  void walk(Runtime& rt, GameObject& robot, const std::vector<Point>& route, const char* stick) {
    const vec3 at = robot.transform().position();
    while (step_ + 1 < route.size() && distance(at, route[step_]) < kReached) ++step_;
    const Point to = route[step_];
    const vec3 way{to.x - at.x, 0, to.z - at.z};
    const vec3 view = find(rt, "Main Camera")->transform().forward();
    stick_.push(rt, stick, WalkerHands::stickFor(way, view));
  }

  void drive(Runtime& rt, GameObject& truck) {
    const CarPedals p = toTheBay_.next(truck);
    if (rt.world().platform() != kPlatformAndroid) return hands_.carKeys(rt, p);
    fingers_.hold(rt, "gas", 1, p.gas);
    fingers_.hold(rt, "brake", 2, p.brake);
    fingers_.hold(rt, "right", 3, p.right);
    fingers_.hold(rt, "left", 4, p.left);
  }

  WalkerHands stick_;
  DriverHands hands_;
  PedalFingers fingers_;
  bool firstStage_ = true;
  std::size_t step_ = 0;
  // Up the road to the bay at its end, by the house.
  CarRoute toTheBay_{{{8, -20}, {8, 37}}, {.cruise = 32, .slow = 16, .wheelbase = 4.3f, .slowFor = 18}};
};

const BotRegistrar<Level11Bot> registrar("level11");

}  // namespace
}  // namespace mw
