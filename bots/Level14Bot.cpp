// Plays the car-carrier level as a person would, with W, S, A and D: the white car through the
// gate and up the ramp onto the carrier, then the blue car behind it, then the loaded carrier
// over the bridge into the bay by the house.
#include <utility>

#include "bots/BotBase.h"
#include "bots/CarRoute.h"
#include "bots/DriverHands.h"
#include "engine/core/game_object.h"
#include "engine/runtime/runtime.h"

namespace mw {
namespace {

// Each car is brought to the same spot, straight through the gate and up the ramp; then the
// carrier goes up the road, over the bridge, round to the west and into the bay.
constexpr CarRouteSpeeds kCar{
    .cruise = 22, .slow = 10, .wheelbase = 2.8f, .reached = 3.5f, .turning = 0.4f, .overspeed = 6, .backUpFrames = 80};
constexpr CarRouteSpeeds kTruck{
    .cruise = 22, .slow = 10, .wheelbase = 4.3f, .reached = 3.5f, .turning = 0.4f, .overspeed = 6, .backUpFrames = 80};

class Level14Bot : public BotBase {
  void play(Runtime& rt) override {
    for (auto& [vehicle, route] : routes_) {
      GameObject* v = find(rt, vehicle);
      if (!v || !v->activeInHierarchy()) continue;
      if (vehicle != driving_) {
        driving_ = vehicle;
        hands_.letGoOfTheKeys(rt);
      }
      hands_.carKeys(rt, route.next(*v));
      return;
    }
  }

  DriverHands hands_;
  // The carrier first: it comes in only once both cars are on it.
  std::pair<const char*, CarRoute> routes_[3] = {
      {"finalTruck", CarRoute({{8, -10}, {8, 16}, {4, 27}, {-4, 32.5f}, {-13, 33}}, kTruck)},
      {"Car2", CarRoute({{8, -45}, {8, -30}}, kCar)},
      {"Car1", CarRoute({{8, -45}, {8, -30}}, kCar)}};
  const char* driving_ = nullptr;
};

const BotRegistrar<Level14Bot> registrar("level14");

}  // namespace
}  // namespace mw
