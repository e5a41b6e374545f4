/*
 * Sets a rod bundle down at one of three destinations and has its rods laid there. A contact is
 * looked up in kDestinations, drop() stops the lifter, switches to the main camera and moves the
 * bundle, and the end of that move starts the matching placeSalps routine by name. All three
 * routines share place(), which builds the PiecePlan for placePieces(). When a placement is done,
 * restore() normally returns camera and lifter for the next bundle, while update() watches the
 * shared progress for the end of the level.
 */
#include "tasks/building/detectGreenLight.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "levelflow/TaskKit.h"
#include "tasks/building/fixRods.h"
#include "tasks/building/placePieces.h"

namespace mw {

namespace {

// Ties a cube's tag to the bundle's resting point and the routine that lays its rods. The routine
// is found by this string, so it must be one that describe() registers.
struct Destination {
  const char* tag;
  vec3 dropPoint;
  const char* routine;
};

constexpr Destination kDestinations[] = {
    {"des1Cube", {-1071.6f, 1198.2f, -913.0172f}, "placeSalps1"},
    {"des2Cube", {-1071.6f, 1198.2f, -735.1f}, "placeSalps2"},
    {"des3Cube", {-1071.6f, 1198.2f, -595.8f}, "placeSalps3"},
};

constexpr float kDropMove = 0.3f;
// The third list shows two extra copies (the frame's sides) before the rods.
constexpr std::size_t kExtraCopies = 2;

// What no longer counts as a bundle to pick up.
constexpr const char* kPlacedTag = "placed";

}  // namespace

void detectGreenLight::describe(ClassBuilder<detectGreenLight>& c) {
  // Builds a reader for one list. The needed length is passed in because it differs: 8 for the
  // first two lists, 8 + 2 = 10 for the third. A short list is reported, not refused.
  auto copies = [](const char* name, std::vector<Ref<GameObject>> detectGreenLight::*list, std::size_t need) {
    return [name, list, need](detectGreenLight& d, FieldReader& r) {
      if (!detail::readValue(r, d.*list)) return false;
      reportShortCopies(d.gameObject(), "detectGreenLight", name, (d.*list).size(), need);
      return true;
    };
  };
  c.field("waitLifter", &detectGreenLight::waitLifter, Field::Required)
      .customField("trackRodsBundle1", copies("trackRodsBundle1", &detectGreenLight::trackRodsBundle1, kRods))
      .customField("trackRodsBundle2", copies("trackRodsBundle2", &detectGreenLight::trackRodsBundle2, kRods))
      .customField("trackRodsBundle3",
                   copies("trackRodsBundle3", &detectGreenLight::trackRodsBundle3, kRods + kExtraCopies))
      .field("carCam", &detectGreenLight::carCam, Field::Required)
      .field("mainCam", &detectGreenLight::mainCam, Field::Required)
      .routine("placeSalps1", &detectGreenLight::placeSalps1)
      .routine("placeSalps2", &detectGreenLight::placeSalps2)
      .routine("placeSalps3", &detectGreenLight::placeSalps3)
      .routine("levelComplete", &detectGreenLight::levelComplete)
      .mustBeActiveAtLoad("it resets the level's progress when it starts");
}

void detectGreenLight::start() { task::setProgress(0); }

void detectGreenLight::update() {
  if (task::progress() >= 100) startRoutine("levelComplete");
}

// ---------------------------------------------------------------- the drop

void detectGreenLight::onTriggerEnter(Collider& other) {
  // One bundle is dropped once; a cube with none of the three tags leaves it on the lifter.
  if (dropped_) return;
  GameObject& cube = other.gameObject();
  for (const Destination& d : kDestinations)
    if (cube.tag == d.tag) return drop(cube, d.dropPoint, d.routine);
}

void detectGreenLight::drop(GameObject& cube, vec3 point, const char* routine) {
  dropped_ = true;
  log("can drop ....");
  gameObject().requireChild(kMarker).setActive(false);
  // The used cube goes inactive, so the next bundle has to go to another destination.
  cube.setActive(false);
  carCam->setActive(false);
  mainCam.require<Camera>().setEnabled(true);
  waitLifter.require<Rigidbody>().setKinematic(true);
  // Set down for good: left on the ground with its tag, the lifter would take it up again.
  gameObject().tag = kPlacedTag;
  // Detached before the tween starts, so that the local drop point is a world position.
  gameObject().setParent(nullptr, true);
  gameObject().require<Rigidbody>().setKinematic(true);
  startTween(gameObject(),
             moveTo(point).time(kDropMove).easing(Ease::Linear).inLocalSpace().onComplete(&gameObject(), routine));
}

// ---------------------------------------------------------------- the placements

Routine detectGreenLight::placeSalps1() { return place(trackRodsBundle1, 0, 10, true); }
Routine detectGreenLight::placeSalps2() { return place(trackRodsBundle2, 0, 8, true); }
// The third placement ends the level only after the other two; done first, it hands the
// lifter back like they do, or the level could only run out of time.
Routine detectGreenLight::placeSalps3() { return place(trackRodsBundle3, kExtraCopies, 10, false); }

Routine detectGreenLight::place(std::vector<Ref<GameObject>> copies, std::size_t copyOffset, int bonus,
                                bool restoreAtEnd) {
  PiecePlan plan;
  // Shows the entries that belong to no rod. With an offset of 0 the loop does nothing, and a
  // short list or an empty entry is passed over.
  plan.begin = [copies, copyOffset] {
    for (std::size_t e = 0; e < copyOffset && e < copies.size(); ++e)
      if (GameObject* side = copies[e].get()) side->setActive(true);
  };
  plan.startBonus = bonus;
  plan.bundle = &gameObject();
  plan.pieces = kRods;
  plan.target = [copies, copyOffset](int i, const GameObject& rod) {
    // With an offset of 2, rod 0 takes entry 2 and rod 7 entry 9. If the entry is absent or empty,
    // the rod's own local position is its target.
    const std::size_t c = static_cast<std::size_t>(i) + copyOffset;
    const GameObject* copy = c < copies.size() ? copies[c].get() : nullptr;
    return (copy ? copy : &rod)->transform().localPosition();
  };
  // Moved only after both lambdas have captured their own copies; moved earlier, they would
  // capture an emptied list.
  plan.copies = std::move(copies);
  plan.copyOffset = copyOffset;
  // Eight rods at 3 make 24; with bonuses of 10, 8 and 10 the placements give 34, 32 and 34,
  // together 100.
  plan.progressPerPiece = 3;
  plan.completionTarget = &gameObject();
  plan.done = [this, restoreAtEnd] {
    // Placements 1 and 2 restore in any order. Placement 3 done first leaves progress at 34 and
    // restores too; done last it finds 100, and the main camera stays on for the ending.
    if (restoreAtEnd || task::progress() < 100) restore();
  };
  return placePieces(std::move(plan));
}

// Undoes the camera switch and the lifter stop from drop(). The bundle itself stays put: its tag,
// its kinematic body and dropped_ are left alone.
void detectGreenLight::restore() {
  carCam->setActive(true);
  mainCam.require<Camera>().setEnabled(false);
  waitLifter.require<Rigidbody>().setKinematic(false);
  fixRods::isPicked = false;
}

Routine detectGreenLight::levelComplete() {
  co_await wait(1);
  task::showSuccess();
}

}  // namespace mw
