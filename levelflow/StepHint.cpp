#include "levelflow/StepHint.h"

#include <algorithm>
#include <utility>

#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "levelflow/TimeController.h"

namespace mw {

void StepHint::describe(ClassBuilder<StepHint>& c) {
  c.field("line", &StepHint::line, Field::Required)
      .field("band", &StepHint::band, Field::Required)
      .field("clock", &StepHint::clock)
      .field("idle", &StepHint::idle);
}

void StepHint::say(const Component& source, std::string text) {
  GameObject* o = source.gameObject().world().findPathAny(kPath);
  if (auto* hint = o ? o->getComponent<StepHint>() : nullptr) hint->put(&source, std::move(text));
}

// Shown at once: a step said by a routine or a late call, after the line's own late call,
// shows in the frame it is said, so no frame between two steps goes blank.
void StepHint::put(const Component* source, std::string text) {
  keep(source, std::move(text));
  if (line && band) refresh();
}

void StepHint::keep(const Component* source, std::string text) {
  auto mine = [&](const Said& s) { return s.source == source; };
  if (auto was = std::find_if(said_.begin(), said_.end(), mine); was != said_.end()) {
    if (text.empty()) takenBack_.push_back(*was);
    said_.erase(was);
  }
  if (text.empty()) return;
  auto back = std::find_if(takenBack_.begin(), takenBack_.end(), [&](const Said& s) { return mine(s) && s.text == text; });
  if (back != takenBack_.end()) {
    auto place = std::find_if(said_.begin(), said_.end(), [&](const Said& s) { return s.order > back->order; });
    said_.insert(place, *back);
    takenBack_.erase(back);
    return;
  }
  takenBack_.clear();
  said_.push_back({source, std::move(text), ++saidCount_});
}

const std::string& StepHint::text() const { return said_.empty() ? idle : said_.back().text; }

bool StepHint::showing() const { return line && line->enabled(); }

// Late, so a dialog opened or closed by this frame's presses is already seen.
void StepHint::lateUpdate() { refresh(); }

// Hidden under the pause panel, the help and the result dialogs, and before the clock starts.
void StepHint::refresh() {
  const TimeController* c = clock.get();
  const bool running = (!c || c->isActiveAndEnabled()) && !TimeController::isGamePaused && !TimeController::isTimeOver;
  const bool on = running && !text().empty();
  if (line->text != text()) line->text = text();
  line->setEnabled(on);
  band->setEnabled(on);
}

}  // namespace mw
