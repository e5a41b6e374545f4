/*
 * Plays the crane level as a chain of stages, sending raw pointer and key events or pressing
 * buttons by path. Each frame looks for the success dialog first, then counts down wait_, and only
 * then runs the current stage, so a win is noticed even during a pause. pointer_ remembers where
 * the mouse was last sent, which slider drags build on. dragging_ is shared: it means a held pad
 * in Brake and Reverse and a held slider knob in Reach, Lower and Lift, so a stage must release
 * and clear it before the next one presses something else.
 */
#include "bots/Level7Bot.h"

#include "bots/LevelScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/TimeController.h"

namespace mw {

namespace {
constexpr float kStopZ = -3.4f;     // the yellow mark, where the stack is in the arm's reach
constexpr float kLifted = 3.0f;     // rope length that carries the pillar at the cube's height
constexpr float kGiveUpZ = -34;     // backed past the cube: something went wrong
using Kind = InputEvent::Kind;
}  // namespace

void Level7Bot::mouse(Runtime& rt, int kind, vec2 at) {
  InputEvent e{static_cast<Kind>(kind)};
  e.position = at;
  pointer_ = at;
  rt.pushInput(e);
}

// When the path has no screen position nothing is sent and pointer_ stays as it was.
void Level7Bot::pad(Runtime& rt, int kind, const std::string& path) {
  vec2 at;
  std::string why;
  if (rt.screenPosition(path, at, why)) mouse(rt, kind, at);
}

void Level7Bot::key(Runtime& rt, int which, bool down) {
  // Only changes are sent, so steer() can call this every frame without repeating key events.
  if (held_[which] == down) return;
  held_[which] = down;
  InputEvent e{down ? Kind::KeyDown : Kind::KeyUp};
  e.key = which == 0 ? Key::Left : Key::Right;
  rt.pushInput(e);
}

// Keeps the crane on the track (x = 0, heading along z) with the arrow keys, looking a few
// metres along the way it is going.
void Level7Bot::steer(Runtime& rt, GameObject& crane, bool reversing) {
  const Transform& t = crane.transform();
  vec3 f = t.forward();
  // This is the crane's x five metres along its travel. At x = 0.5 with f.x = -0.1 the result is
  // 0: it is already heading back to the track, so both keys stay up.
  float err = t.position().x + (reversing ? -5.0f : 5.0f) * f.x;
  key(rt, 0, err > 0.15f);
  key(rt, 1, err < -0.15f);
}

// The rect is measured from the top of the screen, so each result is subtracted from the screen
// height. With a range of 0 to 10, value 2.5 gives t = 0.25; on a top-to-bottom slider at y 100,
// 200 high, on an 800 pixel screen, that is 800 - 150 = 650.
vec2 Level7Bot::pointFor(const Slider& s, float value) {
  const auto* rt = s.gameObject().getComponent<RectTransform>();
  vec4 r = rt->screenRect();
  float t = s.maxValue == s.minValue ? 0 : std::clamp((value - s.minValue) / (s.maxValue - s.minValue), 0.0f, 1.0f);
  float h = static_cast<float>(s.gameObject().world().screenHeight());
  switch (s.direction) {
    case Slider::Direction::LeftToRight: return {r.x + t * r.z, h - (r.y + r.w / 2)};
    case Slider::Direction::RightToLeft: return {r.x + (1 - t) * r.z, h - (r.y + r.w / 2)};
    case Slider::Direction::TopToBottom: return {r.x + r.z / 2, h - (r.y + t * r.w)};
    case Slider::Direction::BottomToTop: return {r.x + r.z / 2, h - (r.y + (1 - t) * r.w)};
  }
  return {0, 0};
}

// The first call only presses the knob at its current value. Once this returns true, the caller
// must send the mouse up at pointer_ and clear dragging_, or the next drag would skip its press.
bool Level7Bot::dragToward(Runtime& rt, const Slider& s, float value, float pixelsPerFrame) {
  if (!dragging_) {  // take hold of the knob
    mouse(rt, static_cast<int>(Kind::MouseDown), pointFor(s, s.value()));
    dragging_ = true;
    return false;
  }
  vec2 goal = pointFor(s, value);
  vec2 d = goal - pointer_;
  float len = glm::length(d);
  if (len < 0.5f) return true;
  // The factor is capped at 1 so the last move lands on the goal: 20 pixels at 6 a frame go as 6,
  // 6, 6, 2, and the next call returns true.
  mouse(rt, static_cast<int>(Kind::MouseMove), pointer_ + d * std::min(1.0f, pixelsPerFrame / len));
  return false;
}

void Level7Bot::frame(Runtime& rt) {
  World& w = rt.world();
  if (startTime_ < 0) startTime_ = w.time().time;
  if (stage_ == Stage::Start) {
    // The level opens behind its mission panel: press START, then wait for the crane.
    if (GameObject* panel = find_.path(w, "Mission/MD"); panel && panel->activeInHierarchy()) {
      // Whatever is left of the 30 frames when the panel closes is used up by the shared countdown
      // below before the gas is pressed.
      if (--wait_ <= 0) {
        rt.press("Mission/MD/LSB");
        wait_ = 30;
      }
      return;
    }
  }
  GameObject* crane = find_.path(w, "Crane");
  if (!crane || !crane->activeInHierarchy()) return;
  if (!won_) {
    if (successShown(w, find_)) {
      won_ = true;
      winTime_ = w.time().time - startTime_;
      return;
    }
  }
  if (wait_ > 0) {
    --wait_;
    return;
  }
  auto* body = crane->getComponent<Rigidbody>();
  GameObject* hook = find_.path(w, "Crane/BoomMount/Arm/Hook");
  GameObject* ropeSlider = find_.path(w, "CraneUI/Rope");
  GameObject* armSlider = find_.path(w, "CraneUI/Arm");
  if (!body || !hook || !ropeSlider || !armSlider) return;
  const Slider& rope = *ropeSlider->getComponent<Slider>();
  const Slider& arm = *armSlider->getComponent<Slider>();
  const float z = crane->transform().position().z;

  switch (stage_) {
    case Stage::Start:
      pad(rt, static_cast<int>(Kind::MouseDown), "Pads/Gas");
      stage_ = Stage::Drive;
      return;
    case Stage::Drive:
      steer(rt, *crane, false);
      // Lift off a little before the mark: the crane rolls on.
      if (z + 0.6f * glm::length(body->velocity()) < kStopZ) return;
      // At a speed of 2 the gas is lifted at z = -4.6, which is 1.2 before the mark.
      pad(rt, static_cast<int>(Kind::MouseUp), "Pads/Gas");
      key(rt, 0, false);
      key(rt, 1, false);
      stage_ = Stage::Brake;
      wait_ = 1;
      return;
    case Stage::Brake:
      if (!dragging_) {
        pad(rt, static_cast<int>(Kind::MouseDown), "Pads/Brake");
        dragging_ = true;
        return;
      }
      if (glm::length(body->velocity()) > 0.05f) return;
      pad(rt, static_cast<int>(Kind::MouseUp), "Pads/Brake");
      dragging_ = false;
      stage_ = Stage::Fix;
      wait_ = 10;
      return;
    case Stage::Fix: {
      rt.press("CraneUI/Fix");
      // The arm reaches the nearest pillar ahead of the hook's resting point.
      float best = 1e9f;
      for (int n = 1; n <= 3; ++n) {
        GameObject* p = find_.path(w, "Pillars/pillar" + std::to_string(n));
        if (!p) continue;
        // A pillar 2.7 lower in z than the hook needs 2.7 / 6.75 = 0.4. Values outside 0 to 1 are
        // beyond the slider's travel and are skipped.
        float need = (hook->transform().position().z - p->transform().position().z) / 6.75f;  // arm units
        if (need >= 0 && need <= 1 && need < best) best = need;
      }
      // best keeps its huge start value when no pillar qualifies, and the arm then tries 0.3.
      reach_ = best <= 1 ? best : 0.3f;
      stage_ = Stage::Reach;
      wait_ = 20;
      return;
    }
    case Stage::Reach:
      if (!dragToward(rt, arm, reach_, 6)) return;
      mouse(rt, static_cast<int>(Kind::MouseUp), pointer_);
      dragging_ = false;
      stage_ = Stage::Lower;
      wait_ = 10;
      return;
    case Stage::Lower:
      // Let the rope out slowly until the hook takes a pillar (the LOADED lamp lights).
      if (TimeController::Percentage < 50) {
        // The knob must be held as well as at its end, so each new attempt takes hold of the rope
        // before it can be given up.
        if (rope.value() >= rope.maxValue - 0.01f && dragging_) {
          mouse(rt, static_cast<int>(Kind::MouseUp), pointer_);
          dragging_ = false;  // nothing under the hook: try a little further out
          reach_ = std::max(0.0f, reach_ - 0.1f);
          stage_ = Stage::Reach;
          return;
        }
        dragToward(rt, rope, rope.maxValue, 2);
        return;
      }
      // dragging_ is left alone here, so a rope knob still held carries straight on into Lift
      // without a second press.
      stage_ = Stage::Lift;
      return;
    case Stage::Lift:
      if (!dragToward(rt, rope, kLifted, 4)) return;
      mouse(rt, static_cast<int>(Kind::MouseUp), pointer_);
      dragging_ = false;
      stage_ = Stage::Free;
      wait_ = 10;
      return;
    case Stage::Free:
      rt.press("CraneUI/Fix");
      stage_ = Stage::Gear;
      wait_ = 10;
      return;
    case Stage::Gear:
      rt.press("Pads/Gear");
      stage_ = Stage::Reverse;
      wait_ = 5;
      return;
    case Stage::Reverse:
      if (!dragging_) {
        pad(rt, static_cast<int>(Kind::MouseDown), "Pads/Gas");
        dragging_ = true;
        return;
      }
      // Either the progress figure or the distance limit ends the drive; after that only the
      // success check at the top of frame() still matters.
      if (TimeController::Percentage >= 75 || z < kGiveUpZ) {
        pad(rt, static_cast<int>(Kind::MouseUp), "Pads/Gas");
        key(rt, 0, false);
        key(rt, 1, false);
        dragging_ = false;
        stage_ = Stage::Wait;
        return;
      }
      steer(rt, *crane, true);
      return;
    case Stage::Wait: return;
  }
}

}  // namespace mw
