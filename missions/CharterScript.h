#pragma once
// The path mover of the town's walkers and traffic cars: while enabled it walks or drives its
// object round a closed path at a fixed speed, facing the next point, and waits while
// something tagged "car" or "t2" stands close ahead.
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/physics/physics.h"

namespace mw {

class CharterScript : public Behaviour {
  MW_CLASS(CharterScript)
 public:
  static void describe(ClassBuilder<CharterScript>& c);

  static constexpr float kLookAhead = 12;
  static constexpr float kArrived = 0.1f;

  float speed = 3;
  /// Its children, in order, are the path's points.
  Ref<GameObject> pathsGiven{"pathsGiven"};
  /// From the object's position to the look-ahead ray's origin, in world axes.
  vec3 frontoffSets{0};
  /// The traffic car's number (1-based), as the bus's collision handling counts them.
  int tag = 0;
  /// While set the mover stands still.
  bool isCollideWithPoliceCar = false;

  std::vector<Ref<GameObject>> Targets;
  int counter = 0;
  bool isComplete = false;
  RaycastHit hit;

  void awake() override;
  void update() override;

  /// Something tagged "car" or "t2" stands within the look-ahead ray.
  bool blocked();

 private:
  void Move();
};

}  // namespace mw
