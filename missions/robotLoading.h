#pragma once
// The walking crew: when the character touches the first cube it hands over to the car
// (the first robot takes its seat, the second walks on); at the second cube the level ends
// in success or, in the truck levels, the loaded truck takes over.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class robotLoading : public Behaviour {
  MW_CLASS(robotLoading)
 public:
  static void describe(ClassBuilder<robotLoading>& c);

  Ref<GameObject> carbtn, robootbtn;
  Ref<GameObject> slope1, slope2;
  Ref<GameObject> des1, des2;
  Ref<GameObject> joyStic1, joyStic2;
  Ref<GameObject> carControles;
  Ref<GameObject> whiteRobot, yellowRobot;
  Ref<GameObject> tempWhiteLimo, tempYellow;
  Ref<GameObject> carCam, mainCam;
  Ref<GameObject> truckDes, truck2, loadedtruck, loadedTruckCam, truckControles;
  Ref<GameObject> gas, brake, handbrake, right, left, rpm;

  /// The ending after the second hand-over in a level: the success dialog, the loaded truck, or none.
  enum class Ending { Success, LoadedTruck, None };
  static Ending endingOf(int level);

  void awake() override;
  void onControllerColliderHit(ControllerColliderHit& hit) override;

  Routine showSuccessDailog();

 private:
  void firstHandOver(GameObject& cube);
  void secondHandOver(GameObject& cube);
};

}  // namespace mw
