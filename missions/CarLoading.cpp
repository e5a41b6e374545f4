/*
 * Runs the transport levels from the names of the triggers entered: onTriggerEnter() acts on the
 * zones it knows and looks the others up in the bay table. A bay holds the vehicle on its marker
 * and starts a routine by name, which counts the passengers after a wait. That counter joins the
 * two phases: at three dropped, update() opens the pick-up bays and restarts the count, and at
 * three picked up the success dialog starts. The car carrier's steps don't use the counter; they
 * swap objects on and off until des5Cube ends the level.
 */
#include "missions/CarLoading.h"

#include <array>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/packages/car/vehicle_follow_camera.h"
#include "engine/packages/radar/RadarSystem.h"
#include "engine/physics/physics.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/StepHint.h"
#include "missions/CharterScript.h"
#include "missions/by_index.h"

namespace mw {

namespace {

// What a bay does: its marker, who walks, whether they appear first, its routine.
struct Bay {
  std::string_view name;
  int marker;                           // pCube number
  std::array<int, 2> walkers;           // passanger numbers, 0 for none
  bool appear;                          // the walkers are activated first (they join)
  std::string_view routine;
  bool picking;
};

// Each phase adds up to three passengers: one at each of the three car bays, or two and then one
// at the bus bays. update() and finishBay() test for more than two, so other totals need those
// tests changed too. The walkers must also agree with the number lists that the delay routines
// pass on.
const Bay kBays[] = {
    {"Parking", 1, {1, 0}, false, "delay", false},
    {"Parking2", 2, {2, 0}, false, "delay2", false},
    {"Parking3", 3, {3, 0}, false, "delay3", false},
    {"Parking4", 4, {4, 0}, true, "delay", true},
    {"Parking5", 5, {5, 0}, true, "delay2", true},
    {"Parking6", 6, {6, 0}, true, "delay3", true},
    {"busParking", 1, {1, 2}, false, "busDelay", false},
    {"busParking2", 3, {3, 0}, false, "busDelay2", false},
    {"busParking3", 4, {4, 5}, true, "busDelay", true},
    {"busParking4", 6, {6, 0}, true, "busDelay2", true},
};

}  // namespace

void CarLoading::describe(ClassBuilder<CarLoading>& c) {
  using C = CarLoading;
  // The first entry spells out std::pair to fix the list's type; the plain braces after it convert
  // to that type.
  for (auto [name, member] : {std::pair{"gas", &C::gas}, {"brake", &C::brake}, {"handbrake", &C::handbrake},
                              {"left", &C::left}, {"right", &C::right}, {"cartiltControlls", &C::cartiltControlls},
                              {"carCam", &C::carCam}})
    c.field(name, member, Field::Required);
  // The bays and the carrier each use their own part of these; a level holds one of them.
  c.numberedFields("pCube", &C::pCube).numberedFields("passanger", &C::passanger);
  for (auto [name, member] : {std::pair{"heightcube1", &C::heightcube1}, {"heightcube2", &C::heightcube2},
                              {"slope1", &C::slope1}, {"slope2", &C::slope2}, {"Car1", &C::Car1}, {"Car2", &C::Car2},
                              {"dummyCar1", &C::dummyCar1}, {"carDes1", &C::carDes1}, {"carDes3", &C::carDes3},
                              {"dummyTruck", &C::dummyTruck}, {"finalTruck", &C::finalTruck},
                              {"truckLife", &C::truckLife}, {"truckDes", &C::truckDes}})
    c.field(name, member);
  // startRoutine() is given these names as strings, so a name in the routine column of kBays has
  // to match one here.
  c.routine("delay", &C::delay)
      .routine("delay2", &C::delay2)
      .routine("delay3", &C::delay3)
      .routine("busDelay", &C::busDelay)
      .routine("busDelay2", &C::busDelay2)
      .routine("showSuccessDailog", &C::showSuccessDailog)
      .routine("showFailedDailog", &C::showFailedDailog);
}

// The last drop-off leaves the counter at 3, which starts the pick-up phase here. Without picked,
// the third pick-up would also bring the counter to 3 and be wiped back to 0.
void CarLoading::update() {
  if (passangerCounter <= 2 || picked) return;
  picked = true;
  passangerCounter = 0;
  // Indexes 3 to 5 are pCube4 to pCube6, the pick-up markers. The marker's parent is what gets
  // switched on; a marker without one is passed over.
  for (std::size_t i = 3; i < 6; ++i) {
    GameObject& bay = *pCube[i];
    if (GameObject* group = bay.parent()) group->setActive(true);
  }
}

void CarLoading::onTriggerEnter(Collider& other) {
  GameObject& n = other.gameObject();
  const std::string& name = n.name;
  if (name == "bridgeWater") {
    startRoutine("showFailedDailog");
  } else if (name == "heightCube") {
    // Each height zone switches itself off and the opposite heightcube object on, so the camera
    // height changes between 1 and 2 in turn.
    n.setActive(false);
    heightcube2->setActive(true);
    carCam->require<VehicleFollowCamera>().height = 1;
  } else if (name == "heightCube2") {
    n.setActive(false);
    heightcube1->setActive(true);
    carCam->require<VehicleFollowCamera>().height = 2;
  } else if (name == "des1Cube") {
    firstCarLoaded(n);
  } else if (name == "des3Cube") {
    secondCarLoaded(n);
  } else if (name == "des2Cube" || name == "des4Cube") {
    n.setActive(false);
  } else if (name == "des5Cube") {
    n.setActive(false);
    // Held still, the body can't roll on during the half second before the dialog.
    gameObject().require<Rigidbody>().setKinematic(true);
    truckDes->setActive(false);
    startRoutine("showSuccessDailog");
  } else {
    stopInBay(n);
  }
}

// The camera's target, its rigidbody and the dialogs' car change together; left alone, one of them
// would still refer to the previous vehicle.
void CarLoading::followWith(const Ref<GameObject>& vehicle) {
  auto& cam = carCam->require<VehicleFollowCamera>();
  cam.target = vehicle.get();
  cam.targetRigidbody = vehicle->getComponent<Rigidbody>();
  GameDialogs::ofMainCamera(world()).car = vehicle.get();
}

void CarLoading::firstCarLoaded(GameObject& cube) {
  cube.setActive(false);
  gameObject().require<Rigidbody>().setKinematic(true);
  slope1->setActive(false);
  slope2->setActive(true);
  Car1->setActive(false);
  Car2->setActive(true);
  followWith(Car2);
  dummyCar1->setActive(true);
  carDes1->setActive(false);
  carDes3->setActive(true);
}

void CarLoading::secondCarLoaded(GameObject& cube) {
  cube.setActive(false);
  gameObject().require<Rigidbody>().setKinematic(true);
  Car2->setActive(false);
  truckLife->setActive(true);
  finalTruck->setActive(true);
  auto& cam = carCam->require<VehicleFollowCamera>();
  // followWith() changes what the camera follows but not from where, so the view for finalTruck is
  // set here.
  cam.distance = 16;
  cam.height = 7.5f;
  followWith(finalTruck);
  dummyTruck->setActive(false);
  truckDes->setActive(true);
}

// Numbers run from 1 to 6 and the array from 0. A 0 would wrap to a huge index, so stopInBay()
// skips it.
GameObject& CarLoading::passenger(int n) { return *passanger[static_cast<std::size_t>(n - 1)]; }

bool CarLoading::stopInBay(GameObject& entered) {
  const Bay* bay = nullptr;
  for (const Bay& b : kBays)
    if (b.name == entered.name) bay = &b;
  // A trigger that is no bay leaves here, before anything has been changed.
  if (!bay) return false;
  entered.setActive(false);  // a bay is used once
  setControlsShown(false);
  const Transform& marker = pCube[static_cast<std::size_t>(bay->marker - 1)]->transform();
  transform().setPosition(marker.position());
  transform().setRotation(marker.rotation());
  if (auto* radar = gameObject().getComponent<RadarSystem>()) radar->setEnabled(false);
  // A kinematic body ignores forces, so the vehicle stays on its marker until release().
  gameObject().require<Rigidbody>().setKinematic(true);
  for (int n : bay->walkers) {
    if (n == 0) continue;
    GameObject& p = passenger(n);
    if (bay->appear) p.setActive(true);
    p.require<Animation>().crossFade("walk");
    p.require<CharterScript>().setEnabled(true);
  }
  StepHint::say(*this, bay->picking ? "Workers are getting on" : "Workers are getting off");
  // For busParking3 this starts busDelay with picking true: after 3.5 seconds passengers 4 and 5
  // make the count 2 and the bus is released. busParking4 then adds passenger 6, and at 3 the
  // success dialog follows.
  startRoutine(bay->routine, Arg(bay->picking));
  return true;
}

void CarLoading::setControlsShown(bool on) {
  setImageEnabled(*this, gas, "gas", on);
  setImageEnabled(*this, brake, "brake", on);
  setImageEnabled(*this, handbrake, "handbrake", on);
  setImageEnabled(*this, left, "left", on);
  setImageEnabled(*this, right, "right", on);
  cartiltControlls->setActive(on);
}

// Undoes the hold that stopInBay() put on the vehicle; the bay's trigger stays off.
void CarLoading::release() {
  StepHint::say(*this, "");
  gameObject().require<Rigidbody>().setKinematic(false);
  if (auto* radar = gameObject().getComponent<RadarSystem>()) radar->setEnabled(true);
  setControlsShown(true);
}

Routine CarLoading::delay(bool picking) { return finishBay(kBayWait, kBayWait, {1}, {4}, picking); }
Routine CarLoading::delay2(bool picking) { return finishBay(kShortDropWait, kBayWait, {2}, {5}, picking); }
Routine CarLoading::delay3(bool picking) { return finishBay(kBayWait, kBayWait, {3}, {6}, picking); }
Routine CarLoading::busDelay(bool picking) { return finishBay(kBayWait, kBayWait, {1, 2}, {4, 5}, picking); }
Routine CarLoading::busDelay2(bool picking) { return finishBay(kBayWait, kBayWait, {3}, {6}, picking); }

Routine CarLoading::finishBay(float dropWait, float pickWait, Numbers dropped, Numbers pickedUp, bool picking) {
  // Both lists are parameters kept by the routine itself, so this reference stays valid across the
  // wait.
  const std::vector<int>& people = picking ? pickedUp : dropped;
  co_await wait(picking ? pickWait : dropWait);
  if (!picking) {
    release();
    for (int n : people) passenger(n).setActive(false);
    passangerCounter += static_cast<int>(people.size());
    co_return;
  }
  passangerCounter += static_cast<int>(people.size());
  for (int n : people) {
    GameObject& p = passenger(n);
    auto& animation = p.require<Animation>();
    animation.stop("walk");
    p.require<CharterScript>().setEnabled(false);
    animation.crossFade("idle");
    // Aboard, they leave the street: a boarded passenger left standing there would fail the
    // level when the bus drives off through them.
    p.setActive(false);
  }
  // With everyone aboard the vehicle isn't released: it stays held, its controls hidden, while the
  // success dialog is on its way.
  if (passangerCounter > 2) startRoutine("showSuccessDailog");
  else release();
}

Routine CarLoading::showSuccessDailog() {
  co_await wait(kDialogWait);
  GameDialogs::ofMainCamera(world()).Dia_Success();
}

Routine CarLoading::showFailedDailog() {
  co_await wait(kDialogWait);
  GameDialogs::ofMainCamera(world()).Dia_Failed();
}

}  // namespace mw
