/*
 * Moves an object from point to point along the children of a path object. awake() collects the
 * points, and update() takes a step only when blocked() finds the way clear. The point being
 * headed for is kept between updates, so after a wait the mover goes on toward the same one.
 */
#include "missions/CharterScript.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace mw {

void CharterScript::describe(ClassBuilder<CharterScript>& c) {
  using C = CharterScript;
  c.field("speed", &C::speed, Range::atLeast(0))
      .field("pathsGiven", &C::pathsGiven, Field::Required)
      .field("frontoffSets", &C::frontoffSets)
      .field("tag", &C::tag, Range::atLeast(0))
      .field("isCollideWithPoliceCar", &C::isCollideWithPoliceCar);
}

void CharterScript::awake() {
  Targets.clear();
  if (GameObject* path = pathsGiven.get())
    for (std::size_t i = 0; i < path->childCount(); ++i) Targets.emplace_back(path->child(i));
  counter = 0;
  // With no point to head for the mover stands where it is; said once, where the author sees it.
  if (Targets.empty())
    log("CharterScript on '" + gameObject().path() + "': pathsGiven has no points; it stands still");
}

bool CharterScript::blocked() {
  const Transform& t = transform();
  if (!Physics::raycast(t.position() + frontoffSets, t.forward(), hit, kLookAhead)) return false;
  const std::string& by = hit.gameObject()->tag;
  return by == "car" || by == "t2";
}

void CharterScript::update() {
  if (blocked()) return;
  Move();
}

void CharterScript::Move() {
  if (isCollideWithPoliceCar) return;
  if (counter < 0 || counter >= static_cast<int>(Targets.size())) return;
  GameObject* target = Targets[static_cast<std::size_t>(counter)].get();
  if (!target) return;
  Transform& t = transform();
  const vec3 goal = target->transform().position();
  t.setPosition(Transform::moveTowards(t.position(), goal, speed * world().time().deltaTime));
  const vec3 at = t.position();
  // The point is taken at the mover's own height, so it turns without tilting. Directly above or
  // below the point there is no direction to face, and the turn is skipped.
  if (std::abs(goal.x - at.x) + std::abs(goal.z - at.z) > 1e-4f) t.lookAt(vec3(goal.x, at.y, goal.z));
  if (glm::length(goal - at) < kArrived) {
    // With three points counter goes 0, 1, 2. Arriving at 2 sets isComplete, and the next step,
    // still within reach of that point, returns counter to 0 and closes the loop.
    if (isComplete) {
      isComplete = false;
      counter = 0;
    } else if (counter == static_cast<int>(Targets.size()) - 1) {
      isComplete = true;
    } else {
      ++counter;
    }
  }
}

}  // namespace mw
