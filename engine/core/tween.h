#pragma once
// Tweens: move, rotate or scale an object to a target over a duration or at a speed.
#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace mw {

class GameObject;

enum class Ease : unsigned char { Default, Linear };  // Default is ease-in-out (cubic)
enum class Loop : unsigned char { None, PingPong };

struct TweenSpec {
  enum class Property : unsigned char { Position, Rotation, Scale } property = Property::Position;
  vec3 target{0};
  bool axes[3] = {true, true, true};  // single-axis moves write only their axis
  float duration = 1;
  float speed = 0;                    // > 0: duration = distance / speed
  Ease ease = Ease::Default;
  Loop loop = Loop::None;
  bool local = false;
  float delay = 0;
  Ref<GameObject> completeTarget;
  bool hasCompleteTarget = false;  // none: the tweened object itself
  std::string completeMethod;

  TweenSpec& time(float s) { duration = s; speed = 0; return *this; }
  TweenSpec& atSpeed(float s) { speed = s; return *this; }
  TweenSpec& easing(Ease e) { ease = e; return *this; }
  TweenSpec& looping(Loop l) { loop = l; return *this; }
  TweenSpec& inLocalSpace(bool on = true) { local = on; return *this; }
  TweenSpec& after(float s) { delay = s; return *this; }
  TweenSpec& onComplete(GameObject* target, std::string method);
};

TweenSpec moveTo(vec3 target);
/// Moves along one axis only (0 x, 1 y, 2 z).
TweenSpec moveAxisTo(int axis, float value);
/// Rotates to Euler degrees, the shortest way per axis.
TweenSpec rotateTo(vec3 eulerDegrees);
TweenSpec scaleTo(vec3 target);

using TweenId = unsigned long long;
/// Starts a tween of `object`; it advances in game time after the frame's routines.
TweenId startTween(GameObject& object, TweenSpec spec);
void stopTweens(GameObject& object);

}  // namespace mw
