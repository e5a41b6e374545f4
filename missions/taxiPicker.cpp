/*
 * Waits for the character controller to touch an object tagged "car" and then passes play from the
 * walker to the vehicle in one go. Radar, key control, cameras and buttons change over, the
 * walker's own object is put away, and the life icons appear last.
 */
#include "missions/taxiPicker.h"

#include "engine/core/log.h"
#include "engine/packages/car/car_physics_controller.h"
#include "engine/packages/radar/RadarSystem.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "levelflow/GameDialogs.h"
#include "missions/by_index.h"

namespace mw {

void taxiPicker::describe(ClassBuilder<taxiPicker>& c) {
  using T = taxiPicker;
  for (auto [name, member] : {std::pair{"car", &T::car}, {"joyStick", &T::joyStick}, {"mainCam", &T::mainCam},
                              {"carCam", &T::carCam}, {"carcontrolls", &T::carcontrolls},
                              {"carTiltControlls", &T::carTiltControlls}, {"gas", &T::gas}, {"brake", &T::brake},
                              {"handbrake", &T::handbrake}, {"left", &T::left}, {"right", &T::right}})
    c.field(name, member, Field::Required);
  // Not marked required, because board checks each icon and copes with a short list.
  c.field("playerLife", &T::playerLife);
}

void taxiPicker::onControllerColliderHit(ControllerColliderHit& hit) {
  if (hit.gameObject && hit.gameObject->tag == "car") board(*hit.gameObject);
}

void taxiPicker::board(GameObject& boardingPoint) {
  GameDialogs::isCar = true;
  // Either object may lack a radar; that half of the change is then left out and the boarding goes
  // on.
  if (auto* radar = gameObject().getComponent<RadarSystem>()) radar->setEnabled(false);
  if (auto* radar = car->getComponent<RadarSystem>()) radar->setEnabled(true);
  // The keys drive the vehicle only once the driver is aboard (a scene holds them back with
  // its controller's canControl while the driver walks).
  if (auto* controller = car->getComponent<CarPhysicsController>()) controller->canControl = true;
  // With the boarding point off, a later hit report from it cannot run the boarding again.
  boardingPoint.setActive(false);
  joyStick->setActive(false);
  mainCam->require<Camera>("mainCam").setEnabled(false);
  carCam->setActive(true);
  carcontrolls->setActive(true);
  carTiltControlls->setActive(true);
  setImageEnabled(*this, gas, "gas", true);
  setImageEnabled(*this, brake, "brake", true);
  setImageEnabled(*this, handbrake, "handbrake", true);
  setImageEnabled(*this, left, "left", true);
  setImageEnabled(*this, right, "right", true);
  // Deactivating the walker does not end this call, so the icons below are still handled.
  gameObject().setActive(false);
  // A short list shows what it has: the boarding has happened all the same.
  for (std::size_t i = 0; i < kLivesShown; ++i) {
    // With three icons, 0 to 2 are shown while 3 and 4 are logged. Entries past the fifth are not
    // touched.
    if (i < playerLife.size() && playerLife[i]) playerLife[i]->setActive(true);
    else log("taxiPicker on '" + gameObject().path() + "': no life icon " + std::to_string(i) + "; skipped");
  }
}

}  // namespace mw
