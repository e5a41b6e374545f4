/*
 * World poses are worked out on demand by walking up the parent chain; nothing is cached, so a
 * read costs more the deeper the object sits. World-space setters convert their argument into the
 * parent's space and end in one of the three local setters. Those stamp the transform from one
 * shared counter, so movement can be detected by comparing numbers.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"

namespace mw {
namespace {
unsigned long long gPoseCounter = 0;

Transform* parentOf(const Transform& t) {
  GameObject* p = t.gameObject().parent();
  return p ? &p->transform() : nullptr;
}
}  // namespace

// Each change gets a number above all earlier ones, which version() relies on when it takes a
// maximum.
void Transform::touched() { version_ = ++gPoseCounter; }

unsigned long long Transform::poseChanges() { return gPoseCounter; }

unsigned long long Transform::version() const {
  // A moved parent does not stamp its children, so the chain is searched: a child stamped 5 under
  // a parent stamped 9 reports 9.
  unsigned long long v = version_;
  for (Transform* p = parentOf(*this); p; p = parentOf(*p)) v = std::max(v, p->version_);
  return v;
}

void Transform::setLocalPosition(vec3 p) { localPosition_ = p; touched(); }
void Transform::setLocalRotation(quat q) {
  float len = glm::length(q);
  // A zero or broken quaternion would spread NaN through every child.
  localRotation_ = len > 1e-12f && std::isfinite(len) ? q / len : quat(1, 0, 0, 0);
  touched();
}
void Transform::setLocalScale(vec3 s) { localScale_ = s; touched(); }

glm::mat4 Transform::localToWorld() const {
  glm::mat4 m = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                glm::scale(glm::mat4(1), localScale_);
  if (Transform* p = parentOf(*this)) return p->localToWorld() * m;
  return m;
}

vec3 Transform::position() const {
  if (Transform* p = parentOf(*this)) return p->transformPoint(localPosition_);
  return localPosition_;
}

quat Transform::rotation() const {
  if (Transform* p = parentOf(*this)) return canonical(glm::normalize(p->rotation() * localRotation_));
  return canonical(localRotation_);
}

vec3 Transform::lossyScale() const {
  if (Transform* p = parentOf(*this)) return p->lossyScale() * localScale_;
  return localScale_;
}

// Undone step by step rather than by a matrix inverse, so a zero scale (objects shrunk
// away) leaves finite numbers instead of a singular matrix.
vec3 Transform::inverseTransformPoint(vec3 world) const {
  vec3 v = world;
  // Outer parents are undone first, then this object's translation, rotation and scale: the
  // reverse of localToWorld().
  if (Transform* p = parentOf(*this)) v = p->inverseTransformPoint(world);
  v = glm::inverse(localRotation_) * (v - localPosition_);
  for (int i = 0; i < 3; ++i) v[i] = localScale_[i] != 0 ? v[i] / localScale_[i] : 0;
  return v;
}

vec3 Transform::moveTowards(vec3 current, vec3 target, float maxStep) {
  vec3 d = target - current;
  float dist = glm::length(d);
  // The zero test matters when maxStep is negative: the first test then fails and d / dist would
  // be NaN.
  if (dist <= maxStep || dist == 0) return target;
  return current + d / dist * maxStep;
}

void Transform::setPosition(vec3 p) {
  if (Transform* parent = parentOf(*this)) setLocalPosition(parent->inverseTransformPoint(p));
  else setLocalPosition(p);
}

void Transform::setRotation(quat q) {
  if (Transform* parent = parentOf(*this)) setLocalRotation(glm::inverse(parent->rotation()) * q);
  else setLocalRotation(q);
}

void Transform::translate(vec3 delta, Space space) {
  // Self turns the delta but does not scale it, so its length stays in world units.
  vec3 worldDelta = space == Space::Self ? rotation() * delta : delta;
  setPosition(position() + worldDelta);
}

void Transform::rotate(vec3 eulerDegrees, Space space) {
  quat d = quatFromEuler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self) setLocalRotation(localRotation_ * d);
  else setRotation(d * rotation());
}

void Transform::lookAt(vec3 worldTarget, vec3 up) { setRotation(lookRotation(worldTarget - position(), up)); }

}  // namespace mw
