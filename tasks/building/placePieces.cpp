/*
 * Runs a placement as one coroutine: the optional `begin` and the start bonus, then for each piece
 * a move, a hide, a copy shown and a progress step, and finally the optional `done`.
 */
#include "tasks/building/placePieces.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "levelflow/TaskKit.h"

namespace mw {

namespace {
constexpr float kMove = 0.3f;
constexpr float kHideAfter = 0.25f;
constexpr float kShowAfter = 0.1f;
}  // namespace

// The plan is taken by value, so it lives in the coroutine's frame across the waits.
Routine placePieces(PiecePlan plan) {
  if (plan.begin) plan.begin();
  task::addProgress(plan.startBonus);
  for (int i = 0; i < plan.pieces; ++i) {
    Ref<GameObject> piece(&plan.bundle->requireChild(static_cast<std::size_t>(i)), "piece " + std::to_string(i));
    startTween(*piece, moveTo(plan.target(i, *piece))
                          .time(kMove)
                          .easing(Ease::Linear)
                          .inLocalSpace()
                          .onComplete(plan.completionTarget, "placeSalps"));
    // 0.25 s is less than the 0.3 s move, so the piece vanishes just short of its target.
    co_await wait(kHideAfter);
    piece->setActive(false);
    co_await wait(kShowAfter);
    // With an offset of 20, piece 3 shows copy 23.
    const std::size_t c = static_cast<std::size_t>(i) + plan.copyOffset;
    if (c < plan.copies.size())
      if (GameObject* copy = plan.copies[c].get()) copy->setActive(true);
    task::addProgress(plan.progressPerPiece);
  }
  if (plan.done) plan.done();
}

void reportShortCopies(const GameObject& owner, const char* className, const char* field, std::size_t have,
                       std::size_t need) {
  if (have >= need) return;
  log(std::string(className) + " on '" + owner.path() + "': " + field + " has " + std::to_string(have) +
      " entries for " + std::to_string(need) + " pieces; the missing pieces still count, with no copy shown");
}

}  // namespace mw
