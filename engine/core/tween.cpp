/*
 * Builds tween descriptions and passes them to the object's world, which runs them. The builders
 * only fill in a TweenSpec, so nothing moves until startTween.
 */
#include "engine/core/tween.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace mw {

TweenSpec& TweenSpec::onComplete(GameObject* target, std::string method) {
  // A null target leaves the flag false and the message goes to the tweened object. The flag stays
  // true if a given target dies later, so the tweened object does not take its place.
  completeTarget = target;
  hasCompleteTarget = target != nullptr;
  completeMethod = std::move(method);
  return *this;
}

TweenSpec moveTo(vec3 target) {
  TweenSpec s;
  s.property = TweenSpec::Property::Position;
  s.target = target;
  return s;
}

TweenSpec moveAxisTo(int axis, float value) {
  TweenSpec s;
  s.property = TweenSpec::Property::Position;
  s.axes[0] = s.axes[1] = s.axes[2] = false;
  // The axis must be 0 to 2, as it indexes both arrays directly.
  s.axes[axis] = true;
  s.target[axis] = value;
  return s;
}

TweenSpec rotateTo(vec3 eulerDegrees) {
  TweenSpec s;
  s.property = TweenSpec::Property::Rotation;
  s.target = eulerDegrees;
  return s;
}

TweenSpec scaleTo(vec3 target) {
  TweenSpec s;
  s.property = TweenSpec::Property::Scale;
  s.target = target;
  return s;
}

TweenId startTween(GameObject& object, TweenSpec spec) { return object.world().startTween(object, std::move(spec)); }
void stopTweens(GameObject& object) { object.world().stopTweens(object); }

}  // namespace mw
