// Plays the tile level as a person at a desktop would: the mouse held on the gas pad and the
// arrow keys on the wheel take the dumper into the shop's yellow bay; there it taps design 3
// and CONFIRM, drives on to the green bay in front of the house and presses APPLY TILES.
#include <algorithm>
#include <cmath>
#include <span>

#include "bots/BotBase.h"
#include "bots/DriverHands.h"
#include "driving/CarController.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"

namespace mw {
namespace {

constexpr float kWheelbase = 3.2f;
constexpr float kMaxSteer = 15;
constexpr float kReached = 6;
constexpr int kDesign = 3;
constexpr int kStuckFrames = 75;
constexpr int kReverseFrames = 90;

// Up the east side into the shop's bay, arriving heading north.
const vec3 kToShop[] = {{4, 0, -35}, {11, 0, -18}, {12, 0, -6}};
// Straight on north into the bay in front of the house.
const vec3 kToHome[] = {{12, 0, 6}, {12, 0, 28}};

class Level16Bot : public BotBase {
  enum class Stage { ToShop, Choose, Confirm, ToHome, Apply, Wait };

  void play(Runtime& rt) override {
    GameObject* dumper = find(rt, "Dumper");
    if (!dumper || !dumper->activeInHierarchy()) return;
    if (wait_ > 0) {
      --wait_;
      return;
    }
    switch (stage_) {
      case Stage::ToShop:
        if (shown(rt, "Choice")) {
          stop(rt, Stage::Choose);
          return;
        }
        drive(rt, *dumper, kToShop);
        return;
      case Stage::Choose:
        if (!hands_.feet(rt, {})) return;
        rt.press("Choice/Design" + std::to_string(kDesign));
        stage_ = Stage::Confirm;
        wait_ = 20;
        return;
      case Stage::Confirm:
        if (!shown(rt, "Choice")) {
          stage_ = Stage::ToHome;
          next_ = 0;
          return;
        }
        rt.press("Choice/Confirm");
        wait_ = 20;  // pressed again if it did not land
        return;
      case Stage::ToHome:
        if (shown(rt, "Apply") && dumper->getComponent<Rigidbody>()->isKinematic()) {
          stop(rt, Stage::Apply);
          return;
        }
        drive(rt, *dumper, kToHome);
        return;
      case Stage::Apply:
        if (!hands_.feet(rt, {})) return;
        if (!shown(rt, "Apply")) {
          stage_ = Stage::Wait;
          return;
        }
        rt.press("Apply/ApplyTiles");
        wait_ = 20;
        return;
      case Stage::Wait:
        return;
    }
  }

  bool shown(Runtime& rt, const char* path) {
    GameObject* o = find(rt, path);
    return o && o->activeSelf();
  }

  void stop(Runtime& rt, Stage then) {
    hands_.letGoOfTheKeys(rt);
    stage_ = then;
    wait_ = 15;
  }

  // Pure pursuit along `route` with full gas; backs out when it stands still too long.
  void drive(Runtime& rt, GameObject& dumper, std::span<const vec3> route) {
    auto* car = dumper.getComponent<CarController>();
    auto* body = dumper.getComponent<Rigidbody>();
    if (!car || !body) return;
    if (!hands_.feet(rt, {.gas = true, .reverse = reversing_})) return;
    const Transform& t = dumper.transform();
    while (next_ + 1 < route.size()) {
      Local l = toLocal(t, route[next_]);
      if (std::hypot(l.x, l.z) > kReached) break;
      ++next_;
    }
    Local l = toLocal(t, route[next_]);
    if (reversing_) {
      hands_.steerTo(rt, dumper, l.x > 0 ? -270.0f : 270.0f);
      if (--reverseFrames_ <= 0) reversing_ = false;
      return;
    }
    float d2 = std::max(l.x * l.x + l.z * l.z, 1.0f);
    float steer = std::atan(kWheelbase * 2 * l.x / d2) * kRad2Deg;
    if (l.z < 0) steer = l.x >= 0 ? kMaxSteer : -kMaxSteer;
    steer = std::clamp(steer * 1.3f, -kMaxSteer, kMaxSteer);
    hands_.steerTo(rt, dumper, steer * car->divider);

    slowFrames_ = glm::length(body->velocity()) < 0.4f ? slowFrames_ + 1 : 0;
    if (slowFrames_ > kStuckFrames) {
      slowFrames_ = 0;
      reversing_ = true;
      reverseFrames_ = kReverseFrames;
      hands_.letGoOfTheKeys(rt);
    }
  }

  DriverHands hands_;
  Stage stage_ = Stage::ToShop;
  std::size_t next_ = 0;
  int wait_ = 0;
  bool reversing_ = false;
  int reverseFrames_ = 0;
  int slowFrames_ = 0;
};

const BotRegistrar<Level16Bot> registrar("level16");

}  // namespace
}  // namespace mw
