#pragma once
// The driven vehicle of the transport levels, told what to do by the triggers it enters (by
// name): passenger bays stop it while people get out or in, the car carrier takes two cars
// and then leaves, camera zones raise or lower the follow camera, and water fails the level.
#include <array>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class CarLoading : public Behaviour {
  MW_CLASS(CarLoading)
 public:
  static void describe(ClassBuilder<CarLoading>& c);

  static constexpr float kBayWait = 3.5f;
  static constexpr float kShortDropWait = 3.3f;  // the drop-off at the second car bay
  static constexpr float kDialogWait = 0.5f;

  Ref<GameObject> gas{"gas"}, brake{"brake"}, handbrake{"handbrake"}, left{"left"}, right{"right"};
  Ref<GameObject> cartiltControlls{"cartiltControlls"};
  std::array<Ref<GameObject>, 6> pCube, passanger;
  Ref<GameObject> carCam{"carCam"};
  Ref<GameObject> heightcube1{"heightcube1"}, heightcube2{"heightcube2"};
  Ref<GameObject> slope1{"slope1"}, slope2{"slope2"};
  Ref<GameObject> Car1{"Car1"}, Car2{"Car2"}, dummyCar1{"dummyCar1"};
  Ref<GameObject> carDes1{"carDes1"}, carDes3{"carDes3"};
  Ref<GameObject> dummyTruck{"dummyTruck"}, finalTruck{"finalTruck"}, truckLife{"truckLife"}, truckDes{"truckDes"};

  /// Passengers dropped (first phase) or picked up (second phase) so far.
  int passangerCounter = 0;
  /// The pick-up phase has begun.
  bool picked = false;

  void update() override;
  void onTriggerEnter(Collider& other) override;

  Routine delay(bool picking);
  Routine delay2(bool picking);
  Routine delay3(bool picking);
  Routine busDelay(bool picking);
  Routine busDelay2(bool picking);
  Routine showSuccessDailog();
  Routine showFailedDailog();

 private:
  /// Passengers by number (1..6); by value, as the routine outlives the call.
  using Numbers = std::vector<int>;
  bool stopInBay(GameObject& bay);
  void firstCarLoaded(GameObject& cube);
  void secondCarLoaded(GameObject& cube);
  void followWith(const Ref<GameObject>& vehicle);
  void setControlsShown(bool on);
  void release();
  Routine finishBay(float dropWait, float pickWait, Numbers dropped, Numbers pickedUp, bool picking);
  GameObject& passenger(int n);
};

}  // namespace mw
