#include "tasks/earthworks/animateIncations.h"

#include "engine/core/tween.h"

namespace mw {

void animateIncations::describe(ClassBuilder<animateIncations>& c) {
  c.numberedFields("indi", &animateIncations::indi);
}

void animateIncations::start() {
  // In field order: an empty field ends the start-up there, so the markers after it stay still.
  for (Ref<GameObject>& marker : indi)
    startTween(*marker, scaleTo({5, 0.1845299f, 6}).time(0.5f).easing(Ease::Linear).looping(Loop::PingPong).inLocalSpace());
}

}  // namespace mw
