/*
 * Writes a count such as "27 / 28 mounds" to a text mesh. Each frame it takes the numbers either
 * from the child objects of a task or from the level percentage, and rewrites the text when
 * something has changed.
 */
#include "levelflow/ProgressCount.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/renderers.h"
#include "levelflow/TaskItem.h"
#include "levelflow/TimeController.h"

namespace mw {

void ProgressCount::describe(ClassBuilder<ProgressCount>& c) {
  c.field("count", &ProgressCount::count, Field::Required)
      .field("unit", &ProgressCount::unit)
      .field("items", &ProgressCount::items)
      .field("doneChild", &ProgressCount::doneChild)
      .field("total", &ProgressCount::total)
      .field("percentEach", &ProgressCount::percentEach);
}

void ProgressCount::start() {
  if (items && total > 0)
    log("ProgressCount: both items and total are set on '" + gameObject().path() + "'; counting the items");
  update();
}

void ProgressCount::update() {
  const int wasDone = done_, wasOf = of_;
  if (items) {
    countItems();
  } else if (total > 0 && percentEach > 0) {
    of_ = total;
    // Whole steps only: at 30 percent with 4 percent each, 7 are done. The clamp holds the count
    // within 0 and total when the percentage runs past either end.
    done_ = std::clamp(TimeController::Percentage / percentEach, 0, total);
  } else {
    of_ = done_ = 0;
  }
  // The last test also clears a text left in the mesh when there is nothing to count.
  if (done_ == wasDone && of_ == wasOf && !count->text.empty() == (of_ > 0)) return;
  count->text = of_ > 0 ? std::to_string(done_) + " / " + std::to_string(of_) + " " + unit : std::string();
}

// A task may destroy what it has done, so the count in all is the most ever seen.
void ProgressCount::countItems() {
  const auto& all = items->children();
  int open = 0;
  for (GameObject* item : all) {
    const GameObject* marker = doneChild.empty() ? item : item->findChild(doneChild);
    // A named child that cannot be found gives a null marker, which counts as done.
    if (!taskItemDone(marker)) ++open;
  }
  // With 28 seen at first, 25 left and 20 of those open, the card reads 8 / 28.
  of_ = std::max(of_, static_cast<int>(all.size()));
  done_ = of_ - open;
}

}  // namespace mw
