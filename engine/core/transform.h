#pragma once
// Position, rotation and scale of one object, local to its parent.
#include "engine/core/math.h"

namespace mw {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }

  vec3 localPosition() const { return localPosition_; }
  /// Components read with w >= 0 (the rotation itself is the same either sign).
  quat localRotation() const { return canonical(localRotation_); }
  vec3 localScale() const { return localScale_; }
  vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalPosition(vec3 p);
  void setLocalRotation(quat q);
  void setLocalEulerAngles(vec3 degrees) { setLocalRotation(quatFromEuler(degrees)); }
  void setLocalScale(vec3 s);

  vec3 position() const;
  /// World rotation, w >= 0.
  quat rotation() const;
  vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  /// Scale along each axis in world terms (ignores skew).
  vec3 lossyScale() const;
  void setPosition(vec3 p);
  void setRotation(quat q);
  void setEulerAngles(vec3 degrees) { setRotation(quatFromEuler(degrees)); }

  vec3 forward() const { return rotation() * kForward; }
  vec3 up() const { return rotation() * kUp; }
  vec3 right() const { return rotation() * kRight; }

  void translate(vec3 delta, Space space = Space::Self);
  void rotate(vec3 eulerDegrees, Space space = Space::Self);
  void lookAt(vec3 worldTarget, vec3 up = kUp);

  /// Local-to-world matrix (columns: right, up, forward scaled, then position).
  glm::mat4 localToWorld() const;
  vec3 transformPoint(vec3 local) const { return vec3(localToWorld() * vec4(local, 1)); }
  vec3 inverseTransformPoint(vec3 world) const;
  vec3 transformDirection(vec3 local) const { return rotation() * local; }
  vec3 inverseTransformDirection(vec3 world) const { return glm::inverse(rotation()) * world; }
  /// Moves toward `target` by at most `maxStep`, never past it.
  static vec3 moveTowards(vec3 current, vec3 target, float maxStep);

  /// Bumped on every change of this or a parent's pose (physics syncs on it).
  unsigned long long version() const;
  /// Rises on every pose change of any transform: unchanged means nothing has moved.
  static unsigned long long poseChanges();

 private:
  friend class GameObject;
  void touched();

  GameObject& owner_;
  vec3 localPosition_{0, 0, 0};
  quat localRotation_{1, 0, 0, 0};
  vec3 localScale_{1, 1, 1};
  unsigned long long version_ = 0;
};

}  // namespace mw
