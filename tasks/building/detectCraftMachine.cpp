/*
 * Takes a slab bundle from the lifter once it touches "craft" and feeds its slabs in. The contact
 * detaches the bundle and starts a short move, whose completion starts placeSalps1 or placeSalps2
 * by name. Both go through place(), which fills a PiecePlan for placePieces(). The static
 * TimeController::isfirsttime decides which list is used, and the first run clears it as it ends.
 * Meanwhile update() watches the shared progress for the end of the level.
 */
#include "tasks/building/detectCraftMachine.h"

#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/physics/physics.h"
#include "levelflow/TaskKit.h"
#include "levelflow/TimeController.h"
#include "tasks/building/lifter.h"
#include "tasks/building/placePieces.h"
#include "tasks/building/slabTarget.h"

namespace mw {

namespace {
constexpr vec3 kDropPoint{-1097.04f, 1202.81f, -770.3f};
constexpr float kDropMove = 0.3f;
// What no longer counts as a bundle to pick up.
constexpr const char* kPlacedTag = "placed";
}  // namespace

void detectCraftMachine::describe(ClassBuilder<detectCraftMachine>& c) {
  auto copies = [](const char* name, std::vector<Ref<GameObject>> detectCraftMachine::*list) {
    return [name, list](detectCraftMachine& d, FieldReader& r) {
      if (!detail::readValue(r, d.*list)) return false;
      // A short list is reported but still accepted, so the scene loads with it.
      reportShortCopies(d.gameObject(), "detectCraftMachine", name, (d.*list).size(), kSlabs);
      return true;
    };
  };
  c.field("waitLifter", &detectCraftMachine::waitLifter, Field::Required)
      .customField("slapsBundle1", copies("slapsBundle1", &detectCraftMachine::slapsBundle1))
      .customField("slapsBundle2", copies("slapsBundle2", &detectCraftMachine::slapsBundle2))
      .routine("placeSalps1", &detectCraftMachine::placeSalps1)
      .routine("placeSalps2", &detectCraftMachine::placeSalps2)
      .routine("levelComplete", &detectCraftMachine::levelComplete)
      .mustBeActiveAtLoad("it resets the level's progress when it starts");
}

// Progress is shared by the bundles: one that started after another was fed in would wipe its 50
// percent.
void detectCraftMachine::start() { task::setProgress(0); }

void detectCraftMachine::update() {
  if (task::progress() >= 100) startRoutine("levelComplete");
}

void detectCraftMachine::onTriggerEnter(Collider& other) {
  if (dropped_ || other.gameObject().tag != "craft") return;
  // Set before anything else changes, so further contacts return at the check above.
  dropped_ = true;
  log("can drop ....");
  gameObject().requireChild(kMarker).setActive(false);
  waitLifter.require<Rigidbody>().setKinematic(true);
  // Set down for good: left with its tag, the lifter would take it up again.
  gameObject().tag = kPlacedTag;
  // Must come before the tween: with no parent, local space is world space, and kDropPoint is
  // meant there.
  gameObject().setParent(nullptr, true);
  gameObject().require<Rigidbody>().setKinematic(true);
  const bool first = TimeController::isfirsttime;
  startTween(gameObject(), moveTo(kDropPoint)
                               .time(kDropMove)
                               .easing(Ease::Linear)
                               .inLocalSpace()
                               .onComplete(&gameObject(), first ? "placeSalps1" : "placeSalps2"));
}

Routine detectCraftMachine::placeSalps1() { return place(slapsBundle1, true); }
Routine detectCraftMachine::placeSalps2() { return place(slapsBundle2, false); }

Routine detectCraftMachine::place(std::vector<Ref<GameObject>> copies, bool first) {
  PiecePlan plan;
  plan.bundle = &gameObject();
  plan.pieces = kSlabs;
  // 10 at the start and 20 slabs at 2 each make 50, so two bundles reach the 100 that update()
  // waits for.
  plan.startBonus = 10;
  plan.target = [](int, const GameObject&) { return kSlabTarget; };
  plan.copies = std::move(copies);
  plan.progressPerPiece = 2;
  plan.completionTarget = &gameObject();
  // Only the first bundle gives the lifter back, since another has to be fetched; after the second
  // the level ends.
  if (first)
    plan.done = [this] {
      waitLifter.require<Rigidbody>().setKinematic(false);
      TimeController::isfirsttime = false;
      lifter::isPicked = false;
    };
  return placePieces(std::move(plan));
}

Routine detectCraftMachine::levelComplete() {
  co_await wait(1);
  task::showSuccess();
}

}  // namespace mw
