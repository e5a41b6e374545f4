/*
 * Moves the player through two hand-overs, told apart by the name of the cube the character
 * controller touches. Each one switches its cube off and then turns whole groups of controls,
 * markers, robots and cameras on or off. What follows the second depends on the active scene
 * index, which endingOf maps to an ending. The same mapping is used at load to report a level that
 * has none.
 */
#include "missions/robotLoading.h"

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "levelflow/GameDialogs.h"
#include "missions/by_index.h"

namespace mw {

void robotLoading::describe(ClassBuilder<robotLoading>& c) {
  using R = robotLoading;
  // Every step of both hand-overs switches one of these; an empty one would stop the
  // hand-over half done, so the scene check asks for them all.
  for (auto [name, member] : {std::pair{"carbtn", &R::carbtn}, {"robootbtn", &R::robootbtn}, {"slope1", &R::slope1},
                              {"slope2", &R::slope2}, {"des1", &R::des1}, {"des2", &R::des2}, {"joyStic1", &R::joyStic1},
                              {"joyStic2", &R::joyStic2}, {"carControles", &R::carControles}, {"whiteRobot", &R::whiteRobot},
                              {"yellowRobot", &R::yellowRobot}, {"tempWhiteLimo", &R::tempWhiteLimo},
                              {"tempYellow", &R::tempYellow}, {"carCam", &R::carCam}, {"mainCam", &R::mainCam},
                              {"truckDes", &R::truckDes}, {"truck2", &R::truck2}, {"loadedtruck", &R::loadedtruck},
                              {"loadedTruckCam", &R::loadedTruckCam}, {"truckControles", &R::truckControles},
                              {"gas", &R::gas}, {"brake", &R::brake}, {"handbrake", &R::handbrake}, {"right", &R::right},
                              {"left", &R::left}, {"rpm", &R::rpm}})
    c.field(name, member, Field::Required);
  c.routine("showSuccessDailog", &R::showSuccessDailog);
}

// Level 5 gives Success, level 11 gives LoadedTruck and level 9 gives None. The message in awake
// spells these lists out by hand, so a level added here must be added there too.
robotLoading::Ending robotLoading::endingOf(int level) {
  switch (level) {
    case 3: case 5: case 7: case 8: case 10: case 13: case 15: return Ending::Success;
    case 6: case 11: case 16: return Ending::LoadedTruck;
    default: return Ending::None;
  }
}

// In a level with neither ending the second hand-over would leave the player with nothing
// to steer and no dialog: said at load, where the scene's author sees it.
void robotLoading::awake() {
  const int level = world().scenes().activeIndex();
  if (endingOf(level) != Ending::None) return;
  log("robotLoading on '" + gameObject().path() + "': level " + std::to_string(level) +
      " has no ending after the second hand-over (the success dialog follows in levels 3, 5, 7, 8, 10, 13 and 15, "
      "the loaded truck in 6, 11 and 16); the level cannot be finished");
}

void robotLoading::onControllerColliderHit(ControllerColliderHit& hit) {
  GameObject* h = hit.gameObject;
  if (!h) return;
  if (h->name == "des1Cube") firstHandOver(*h);
  else if (h->name == "des2Cube") secondHandOver(*h);
}

void robotLoading::firstHandOver(GameObject& cube) {
  // Switched off first: a controller can report the same object again on later moves, and the
  // hand-over would then run more than once.
  cube.setActive(false);
  log("Car Collided with the box!");
  carbtn->setActive(true);
  robootbtn->setActive(false);
  slope1->setActive(false);
  slope2->setActive(true);
  des1->setActive(false);
  des2->setActive(true);
  joyStic1->setActive(false);
  joyStic2->setActive(true);
  carControles->setActive(false);
  tempWhiteLimo->setActive(true);
  yellowRobot->setActive(true);
  whiteRobot->setActive(false);
  carCam->setActive(false);
  // Only the Camera component is enabled here, while carCam is switched as a whole object. mainCam
  // must therefore carry a Camera.
  mainCam->require<Camera>("mainCam").setEnabled(true);
}

void robotLoading::secondHandOver(GameObject& cube) {
  cube.setActive(false);
  log("Car2 Collided with the box!");
  // The list repeats objects the first hand-over already switched off, such as slope1 and
  // joyStic1, so they end up off even if "des2Cube" is touched first.
  for (const Ref<GameObject>* o : {&carbtn, &robootbtn, &slope1, &slope2, &des2, &joyStic1, &joyStic2, &carControles})
    (*o)->setActive(false);
  tempYellow->setActive(true);
  // The robot itself stays active and just these two children are hidden. A robot with fewer
  // children costs a log line, and the ending below still runs.
  hideChild(*this, yellowRobot, "yellowRobot", 1);
  hideChild(*this, yellowRobot, "yellowRobot", 3);
  // In level 7 this starts the dialog routine; in level 11 it goes to the truck branch, where play
  // continues and no dialog is started here.
  switch (endingOf(world().scenes().activeIndex())) {
    case Ending::Success:
      startRoutine("showSuccessDailog");
      break;
    case Ending::LoadedTruck:
      truckDes->setActive(true);
      // truck2 goes off here and loadedtruck comes on at the end of the branch. A button without
      // an Image is logged and passed over in between, so it does not keep the loaded truck from
      // appearing.
      truck2->setActive(false);
      loadedTruckCam->setActive(true);
      truckControles->setActive(true);
      setImageEnabled(*this, gas, "gas", true);
      setImageEnabled(*this, brake, "brake", true);
      setImageEnabled(*this, handbrake, "handbrake", true);
      setImageEnabled(*this, right, "right", true);
      setImageEnabled(*this, left, "left", true);
      rpm->setActive(true);
      loadedtruck->setActive(true);
      break;
    case Ending::None:
      break;  // reported at load
  }
}

Routine robotLoading::showSuccessDailog() {
  // The player sees the finished scene for 2 s before the dialog covers it.
  co_await wait(2);
  GameDialogs::ofMainCamera(world()).Dia_Success();
}

}  // namespace mw
