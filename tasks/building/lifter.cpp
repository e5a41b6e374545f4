/*
 * Picks up bundles with the fork ray and, on "placeSalps", lays the carried one through the shared
 * piece cycle. `isPicked` blocks a second pick-up, while `isFirstTime` and `isSecondTime` decide
 * which copy list a placement shows. The first placement frees the forks and ends by releasing
 * `waitLifter`; the second ends the level.
 */
#include "tasks/building/lifter.h"

#include "engine/core/log.h"
#include "levelflow/TaskKit.h"
#include "tasks/building/forkPickup.h"
#include "tasks/building/placePieces.h"
#include "tasks/building/slabTarget.h"

namespace mw {

void lifter::describe(ClassBuilder<lifter>& c) {
  // Wraps the reading of a copy list so that one with fewer than 20 entries is reported at once; a
  // failed read returns before the size is checked.
  auto copies = [](const char* name, std::vector<Ref<GameObject>> lifter::*list) {
    return [name, list](lifter& l, FieldReader& r) {
      if (!detail::readValue(r, l.*list)) return false;
      reportShortCopies(l.gameObject(), "lifter", name, (l.*list).size(), kSlabs);
      return true;
    };
  };
  c.field("frontoffSets", &lifter::frontoffSets)
      .field("obj", &lifter::obj, Field::Required)
      .field("slap", &lifter::slap)
      .field("waitLifter", &lifter::waitLifter)
      .customField("slapsBundle1", copies("slapsBundle1", &lifter::slapsBundle1))
      .customField("slapsBundle2", copies("slapsBundle2", &lifter::slapsBundle2))
      .field("isFirstTime", &lifter::isFirstTime)
      .field("isSecondTime", &lifter::isSecondTime)
      .routine("placeSalps", &lifter::placeSalps)
      .routine("levelComplete", &lifter::levelComplete)
      .classState(&lifter::isPicked, false);
}

void lifter::start() {
  task::setProgress(0);
  isPicked = false;
  isFirstTime = true;
  isSecondTime = true;
}

void lifter::update() {
  GameObject* bundle = fork::bundleAhead(transform(), frontoffSets, hit);
  if (!bundle || isPicked) return;
  bundle->requireChild(kMarker).setActive(false);
  log("it is working....");
  isPicked = true;
  slap = bundle;
  fork::carry(*bundle, *obj);
}

// ---------------------------------------------------------------- its own placement

Routine lifter::placeSalps() {
  if (isFirstTime) {
    task::addProgress(10);
    isPicked = false;
    return place(slapsBundle1, true);
  }
  // The second round needs a bundle on the forks, and its flag drops before the placement starts,
  // so a repeated call falls through to the empty routine.
  if (isPicked && isSecondTime) {
    isSecondTime = false;
    task::addProgress(10);
    return place(slapsBundle2, false);
  }
  return {};
}

Routine lifter::place(std::vector<Ref<GameObject>> copies, bool first) {
  PiecePlan plan;
  plan.bundle = slap;
  plan.pieces = kSlabs;
  plan.target = [](int, const GameObject&) { return kSlabTarget; };
  plan.copies = std::move(copies);
  // 20 slabs at 2 each plus the 10 added in `placeSalps` make 50 a bundle, so two bundles give
  // 100.
  plan.progressPerPiece = 2;
  plan.completionTarget = &gameObject();
  plan.done = [this, first] {
    if (first) {
      waitLifter.require<Rigidbody>().setKinematic(false);
      isFirstTime = false;
    } else {
      startRoutine("levelComplete");
    }
  };
  return placePieces(std::move(plan));
}

Routine lifter::levelComplete() {
  co_await wait(1);
  task::showSuccess();
}

}  // namespace mw
