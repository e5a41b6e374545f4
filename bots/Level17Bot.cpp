// Plays the lunch delivery as a person at a desktop would: clicks two pizzas and PAY on the
// counter, drags the walker's stick to the pizza car's door, then drives the car up the
// road into the green bay at the house with W, S, A and D, and holds the handbrake there.
#include <algorithm>
#include <iterator>

#include "bots/BotBase.h"
#include "bots/CarRoute.h"
#include "bots/DriverHands.h"
#include "bots/WalkerHands.h"
#include "engine/core/game_object.h"
#include "engine/runtime/runtime.h"

namespace mw {
namespace {

const char* const kOrder[] = {"PizzaShop/Counter/Medium", "PizzaShop/Counter/Large", "PizzaShop/Counter/Till"};

constexpr int kPressEvery = 20;  // frames between clicks on the counter

class Level17Bot : public BotBase {
  void play(Runtime& rt) override {
    GameObject* sedan = find(rt, "Sedan");
    GameObject* walker = find(rt, "Character");
    if (!sedan || !walker) return;
    if (!sedan->activeInHierarchy()) return order(rt);
    if (walker->activeInHierarchy()) return walkToTheDoor(rt, *walker);
    stick_.letGo(rt);
    if (find(rt, "DeliveryBay/Customer")->activeInHierarchy()) return park(rt);
    hands_.carKeys(rt, toTheBay_.next(*sedan));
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

  WalkerHands stick_;
  DriverHands hands_;
  int wait_ = 0;
  std::size_t pressed_ = 0;
  // Straight up the road into the bay in front of the house.
  CarRoute toTheBay_{{{6.5f, -20}, {6.5f, 35}}, {.cruise = 34, .slow = 16, .wheelbase = 2.8f}};
};

const BotRegistrar<Level17Bot> registrar("level17");

}  // namespace
}  // namespace mw
