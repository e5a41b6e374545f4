/*
 * Runs the tile level from three sides: trigger contacts, control calls and timed routines. At
 * "des2Cube" the dumper is frozen and the design choice shown; SelectTile() stores a number, and
 * Selected() puts that design on the load and lets the body move again. At "des3Cube" the view
 * switches to the main camera, and changeTiles() puts the same design on the house and starts the
 * closing routine. SelectedTileNum links these steps, and both materials are read through
 * chosen(). A "des1Cube" contact completes the level with no tile choice.
 */
#include "tasks/building/Playercontroller.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/TaskKit.h"
#include "levelflow/TimeController.h"
#include "tasks/building/TargetPod.h"

namespace mw {

namespace {

// The level selection is scene 2: only there does the dumper hand its views to the clock.
constexpr int kWiredScene = 2;

// Hiding the control panel skips what this level lacks: a missing pause button must not
// leave the second stop half done (no freeze, no overview, no apply control).
void deactivate(const Ref<GameObject>& object) {
  if (GameObject* o = object.get()) o->setActive(false);
}

void disableImage(const Ref<GameObject>& object) {
  if (GameObject* o = object.get())
    if (auto* image = o->getComponent<Image>()) image->setEnabled(false);
}

}  // namespace

void Playercontroller::describe(ClassBuilder<Playercontroller>& c) {
  c.field("left", &Playercontroller::left, Field::Required)
      .field("right", &Playercontroller::right, Field::Required)
      .field("up", &Playercontroller::up, Field::Required)
      .field("mainCam", &Playercontroller::mainCam, Field::Required)
      .field("carCam", &Playercontroller::carCam, Field::Required)
      .field("house", &Playercontroller::house, Field::Required)
      .field("bubles", &Playercontroller::bubles, Field::Required)
      .customField("newMaterials",
                   [](Playercontroller& p, FieldReader& r) {
                     if (!readMaterials(r, p.newMaterials)) return false;
                     // An empty list fails here, because start() chooses design 1 and chosen()
                     // needs an entry for it.
                     return !p.newMaterials.empty() || r.fail("needs at least one tile design");
                   })
      .field("SelectedTileNum", &Playercontroller::SelectedTileNum)
      .method("SelectTile", &Playercontroller::SelectTile)
      .method("Selected", &Playercontroller::Selected)
      .method("changeTiles", &Playercontroller::changeTiles)
      .method("toggleUI", &Playercontroller::toggleUI)
      .routine("levelComplete", &Playercontroller::levelComplete)
      .routine("levelComplete2", &Playercontroller::levelComplete2);
}

void Playercontroller::start() {
  // Replaces whatever number the scene gave the field, so the level begins with design 1.
  SelectedTileNum = 1;
  // Returning before the TimeController is asked for means mainCam needs none in the other scenes.
  if (world().scenes().activeIndex() != kWiredScene) return;
  auto& clock = mainCam.require<TimeController>();
  clock.leftCube = left;
  clock.rightCube = right;
  clock.upCube = up;
  clock.Car = &gameObject();
}

void Playercontroller::update() { log("SelectedTileNum = " + std::to_string(SelectedTileNum)); }

void Playercontroller::onTriggerEnter(Collider& other) {
  GameObject& cube = other.gameObject();
  if (cube.tag == "des1Cube") {
    task::setProgress(100);
    startRoutine(levelComplete(), "levelComplete");
  }
  if (cube.tag == "plot") {
    mainCam.require<GameDialogs>().joyStick1 = right;
    right->setActive(true);
  }
  if (cube.tag == "des2Cube") {
    // The pointer is turned to its next target already here, while up itself is set active later,
    // in Selected().
    gameObject().requireChild(kPointer).require<TargetPod>().destination = up;
    // With the shop cube gone, driving over the spot again does not reopen the choice.
    world().destroy(&cube);
    task::freeze(gameObject());
    left->setActive(true);
  }
  if (cube.tag == "des3Cube") {
    gameObject().requireChild(kPointer).require<TargetPod>().setEnabled(false);
    world().destroy(&cube);
    task::setProgress(100);
    toggleUI();
    task::freeze(gameObject());
    mainCam.require<Camera>().setEnabled(true);
    carCam->setActive(false);
    right->setActive(true);
  }
}

// A number the buttons cannot mean is refused: taken as it is, it would stop the confirm
// half-way, with the dumper frozen at the shop.
void Playercontroller::SelectTile(int tileNum) {
  // The size is cast to int so that a negative number compares as negative. With three designs 1
  // to 3 pass, while 0 and 4 are logged and the earlier choice stands.
  if (tileNum < 1 || tileNum > static_cast<int>(newMaterials.size())) {
    log("Playercontroller: there is no tile design " + std::to_string(tileNum) + " (1 to " +
        std::to_string(newMaterials.size()) + "); design " + std::to_string(SelectedTileNum) + " stays chosen");
    return;
  }
  SelectedTileNum = tileNum;
}

void Playercontroller::Selected() {
  task::setProgress(50);
  GameObject& load = gameObject().requireChild(kLoad);
  // chosen() can throw, and it is called before the load is shown, the body released and the
  // choice hidden, so a bad number leaves all three as they were.
  load.require<MeshRenderer>().material = chosen();
  load.setActive(true);
  up->setActive(true);
  gameObject().require<Rigidbody>().setKinematic(false);
  left->setActive(false);
}

void Playercontroller::changeTiles() {
  bubles->setActive(true);
  house.require<MeshRenderer>().material = chosen();
  // Takes the apply control away for the wait in levelComplete2().
  right->setActive(false);
  startRoutine(levelComplete2(), "levelComplete2");
}

void Playercontroller::toggleUI() {
  auto& dialogs = mainCam.require<GameDialogs>();
  deactivate(dialogs.btn_Paused);
  deactivate(dialogs.btnView);
  // The pedal objects stay active and lose only their Image. Left and right are the dialogs' own
  // here, not this class's fields of the same name.
  for (const Ref<GameObject>* pedal : {&dialogs.gas, &dialogs.brake, &dialogs.left, &dialogs.right, &dialogs.handbrake})
    disableImage(*pedal);
}

// The dumper keeps moving for one second after the contact, then stands frozen for another, so
// success shows after about two.
Routine Playercontroller::levelComplete() {
  co_await wait(1);
  task::freeze(gameObject());
  co_await wait(1);
  task::showSuccess();
}

// Needs no freeze of its own: the "des3Cube" contact has already stopped the dumper.
Routine Playercontroller::levelComplete2() {
  co_await wait(5);
  task::showSuccess();
}

// Turns the 1-based choice into an index: design 1 is entry 0, design 3 is entry 2. The range is
// tested again because SelectedTileNum is public and can be set without SelectTile().
const Material& Playercontroller::chosen() const {
  const auto i = static_cast<std::size_t>(SelectedTileNum - 1);
  if (SelectedTileNum < 1 || i >= newMaterials.size()) throw MissingReference("newMaterials[" + std::to_string(i) + "]");
  return newMaterials[i];
}

}  // namespace mw
