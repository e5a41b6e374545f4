#include "tasks/earthworks/TipSpot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "driving/CarController.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/renderers.h"
#include "levelflow/StepHint.h"
#include "levelflow/TimeController.h"

namespace mw {

namespace {

constexpr const char* kDrive = "Drive to the flag, stop on it and press TIP";
constexpr const char* kOnSpot = "On the flag: press TIP";
constexpr const char* kTurned = "Turn the dumper straight: its back to the yellow squares";
constexpr const char* kRefused = "Not on the flag: the load stays in. Drive onto it, press TIP";
constexpr const char* kTipping = "Tipping...";
constexpr const char* kUnloading = "Unloading: stay on the flag until the plot is covered";
constexpr const char* kMissing = "The mud misses the plot: drive back onto the flag";
constexpr const char* kClosing = "Closing the body...";
constexpr const char* kCovered = "The plot is covered: well done";

vec3 flat(vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

void TipSpot::describe(ClassBuilder<TipSpot>& c) {
  c.field("dumper", &TipSpot::dumper, Field::Required)
      .field("clock", &TipSpot::clock, Field::Required)
      .field("radius", &TipSpot::radius, Range{0.1, 20})
      .field("maxTurn", &TipSpot::maxTurn, Range{0, 180})
      .field("nearDistance", &TipSpot::nearDistance, Range::atLeast(0))
      .field("reasonSeconds", &TipSpot::reasonSeconds, Range{0, 60})
      .field("brakeSeconds", &TipSpot::brakeSeconds, Range{0, 10})
      .field("rollingSpeed", &TipSpot::rollingSpeed, Range::atLeast(0))
      .field("offColor", &TipSpot::offColor)
      .field("onColor", &TipSpot::onColor)
      .method("tip", &TipSpot::tip);
}

// ---------------------------------------------------------------- where the dumper is

TipSpot::Place TipSpot::place() const {
  const Transform& d = dumper->transform();
  const float distance = glm::length(flat(transform().position() - d.position()));
  if (distance > std::max(nearDistance, radius)) return Place::Away;
  if (distance > radius) return Place::Near;
  // The mud falls behind the dumper: turned away from the flag's forward, it misses the plot.
  const vec3 facing = flat(d.forward()), wanted = flat(transform().forward());
  const float cosTurn = glm::dot(facing, wanted) / std::max(glm::length(facing) * glm::length(wanted), 1e-6f);
  const float turn = std::acos(std::clamp(cosTurn, -1.0f, 1.0f)) * kRad2Deg;
  return turn <= maxTurn ? Place::On : Place::Turned;
}

std::string TipSpot::wayToFlag() const {
  const Transform& d = dumper->transform();
  const vec3 to = flat(transform().position() - d.position());
  const float distance = glm::length(to);
  const float ahead = glm::dot(to, flat(d.forward())), right = glm::dot(to, flat(d.right()));
  const std::string metres = std::to_string(std::max(1, static_cast<int>(std::lround(distance)))) + " m";
  const std::string side = std::abs(right) <= radius ? "" : right > 0 ? " on your right" : " on your left";
  const std::string where = "Flag " + metres + (ahead < 0 ? " behind" : " ahead") + side;
  // The loaded dumper rolls on for metres once the gas is let go: told to drive onto the
  // flag, a new driver overshoots it, then overshoots again backing up.
  const auto* body = dumper->gameObject().getComponent<Rigidbody>();
  const vec3 v = body ? flat(body->velocity()) : vec3(0);
  const float closing = distance > 1e-3f ? glm::dot(v, to) / distance : 0;
  if (closing > rollingSpeed && distance - radius <= closing * brakeSeconds)
    return where + ": brake now (S) to stop on it";
  if (closing < -rollingSpeed) return where + ": brake (S), it is rolling away";
  if (ahead >= 0) return where + (dumper->isForwardGear ? ": drive onto it" : ": press R and drive onto it");
  // Already in reverse, another R would put it back in forward.
  return where + (dumper->isForwardGear ? ": press R and back onto it" : ": back onto it");
}

// ---------------------------------------------------------------- the button

void TipSpot::tip() {
  if (!dumper->isActiveAndEnabled()) return;
  if (TimeController::isDroping) {
    asked_ = Asked::Close;
    clock->dropMud();
  } else if (place() == Place::On) {
    asked_ = Asked::Tip;
    refusedFor_ = 0;
    clock->dropMud();
  } else {
    refusedFor_ = reasonSeconds;
  }
}

// ---------------------------------------------------------------- frame

void TipSpot::start() { paint(false); }

// Late, so the presses and routines of this frame (the button, the hand-over) are seen.
void TipSpot::lateUpdate() {
  if (!dumper->isActiveAndEnabled()) {
    tell("");
    return;
  }
  // A tip is asked until the body is up, a close until it is down.
  if (asked_ == Asked::Tip && TimeController::isDroping) asked_ = Asked::Nothing;
  if (asked_ == Asked::Close && !TimeController::isDroping) asked_ = Asked::Nothing;
  refusedFor_ = std::max(0.0f, refusedFor_ - gameTime().deltaTime);

  const Place at = place();
  if (at == Place::On) refusedFor_ = 0;
  paint(at == Place::On);
  tell(hint(at));
}

void TipSpot::onDisable() { tell(""); }

// Said when it changes, so a step told by another part of the level stays on top meanwhile.
void TipSpot::tell(std::string text) {
  if (text == told_) return;
  told_ = text;
  StepHint::say(*this, std::move(text));
}

std::string TipSpot::hint(Place at) const {
  if (TimeController::Percentage >= 100) return kCovered;
  if (asked_ == Asked::Tip) return kTipping;
  if (asked_ == Asked::Close) return kClosing;
  if (TimeController::isDroping) return at == Place::On ? kUnloading : kMissing;
  if (refusedFor_ > 0) return kRefused;
  switch (at) {
    case Place::On: return kOnSpot;
    case Place::Turned: return kTurned;
    case Place::Near: return wayToFlag();
    case Place::Away: break;
  }
  return kDrive;
}

// Every part of the flag takes the colour; each keeps its own transparency.
void TipSpot::paint(bool on) {
  if (painted_ == static_cast<int>(on)) return;
  painted_ = static_cast<int>(on);
  const vec4 colour = on ? onColor : offColor;
  std::vector<GameObject*> parts{&gameObject()};
  while (!parts.empty()) {
    GameObject* part = parts.back();
    parts.pop_back();
    if (auto* mesh = part->getComponent<MeshRenderer>())
      mesh->material.color = vec4(vec3(colour), mesh->material.color.a);
    parts.insert(parts.end(), part->children().begin(), part->children().end());
  }
}

}  // namespace mw
