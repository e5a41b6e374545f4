#include "missions/StageProgress.h"

#include <algorithm>

#include "engine/core/log.h"
#include "levelflow/TimeController.h"

namespace mw {

void StageProgress::describe(ClassBuilder<StageProgress>& c) { c.field("goals", &StageProgress::goals, Field::Required); }

// An empty entry would count as done from the start.
void StageProgress::start() {
  for (std::size_t i = 0; i < goals.size(); ++i)
    if (!goals[i]) log("StageProgress on '" + gameObject().path() + "': goals[" + std::to_string(i) + "] names no object");
}

int StageProgress::done() const {
  return static_cast<int>(std::count_if(goals.begin(), goals.end(), [](const Ref<GameObject>& g) {
    const GameObject* o = g.get();
    return !o || !o->activeSelf();
  }));
}

void StageProgress::update() {
  if (goals.empty()) return;
  const int n = done();
  if (n == shown_) return;
  shown_ = n;
  // Progress only rises: a level's percentage is what it has done.
  TimeController::Percentage = std::max(TimeController::Percentage, n * 100 / static_cast<int>(goals.size()));
}

}  // namespace mw
