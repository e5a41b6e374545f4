/*
 * Watches TimeController::Percentage and shows each rise as a short climbing, fading text. age_
 * drives the animation, and a negative age_ means no pop is running.
 */
#include "levelflow/ProgressPop.h"

#include <algorithm>
#include <string>

#include "engine/core/world.h"
#include "levelflow/TimeController.h"

namespace mw {

void ProgressPop::describe(ClassBuilder<ProgressPop>& c) {
  c.field("pop", &ProgressPop::pop).field("duration", &ProgressPop::duration).field("rise", &ProgressPop::rise);
}

void ProgressPop::start() {
  shown_ = TimeController::Percentage;
  home_ = pop->transform().localPosition();
  colour_ = pop->color;
  pop->gameObject().setActive(false);
}

void ProgressPop::update() {
  const int now = TimeController::Percentage;
  if (now > shown_) {
    pop->text = "+" + std::to_string(now - shown_) + " %";
    pop->gameObject().setActive(true);
    age_ = 0;
  }
  // Followed downwards too, so a drop to 0 shows nothing and the next gain counts from there.
  shown_ = now;
  if (age_ < 0) return;

  // Unscaled, so a pop that comes with the success dialog still fades out.
  age_ += gameTime().unscaledDeltaTime;
  float t = std::clamp(age_ / std::max(duration, 1e-3f), 0.0f, 1.0f);
  pop->transform().setLocalPosition(home_ + vec3(0, rise * t, 0));
  vec4 c = colour_;
  // Full alpha for the first half, then linear: t = 0.75 gives half the alpha.
  c.a *= t < 0.5f ? 1 : 2 * (1 - t);
  pop->color = c;
  if (t >= 1) {
    pop->gameObject().setActive(false);
    age_ = -1;
  }
}

}  // namespace mw
