#pragma once
// The driver on foot: touching the boarding point (tagged "car") seats them in the vehicle,
// whose camera, buttons and radar take over, and shows the player's lives.
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class taxiPicker : public Behaviour {
  MW_CLASS(taxiPicker)
 public:
  static void describe(ClassBuilder<taxiPicker>& c);

  static constexpr std::size_t kLivesShown = 5;

  /// The vehicle boarded: its radar comes on and its controller takes the keys.
  Ref<GameObject> car{"car"};
  Ref<GameObject> joyStick{"joyStick"}, mainCam{"mainCam"}, carCam{"carCam"};
  Ref<GameObject> carcontrolls{"carcontrolls"}, carTiltControlls{"carTiltControlls"};
  Ref<GameObject> gas{"gas"}, brake{"brake"}, handbrake{"handbrake"}, left{"left"}, right{"right"};
  std::vector<Ref<GameObject>> playerLife;

  void onControllerColliderHit(ControllerColliderHit& hit) override;

 private:
  void board(GameObject& boardingPoint);
};

}  // namespace mw
