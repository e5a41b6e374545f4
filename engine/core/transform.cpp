#include "engine/core/transform.h"

#include <algorithm>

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

void Transform::touched() { version_ = ++gPoseCounter; }

unsigned long long Transform::version() const {
  unsigned long long v = version_;
  for (Transform* p = parentOf(*this); p; p = parentOf(*p)) v = std::max(v, p->version_);
  return v;
}

void Transform::setLocalPosition(vec3 p) { localPosition_ = p; touched(); }
void Transform::setLocalRotation(quat q) { localRotation_ = glm::normalize(q); touched(); }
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
  if (Transform* p = parentOf(*this)) return p->rotation() * localRotation_;
  return localRotation_;
}

vec3 Transform::lossyScale() const {
  if (Transform* p = parentOf(*this)) return p->lossyScale() * localScale_;
  return localScale_;
}

vec3 Transform::inverseTransformPoint(vec3 world) const {
  return vec3(glm::inverse(localToWorld()) * vec4(world, 1));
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
  vec3 worldDelta = space == Space::Self ? rotation() * delta : delta;
  setPosition(position() + worldDelta);
}

void Transform::rotate(vec3 eulerDegrees, Space space) {
  quat d = quatFromEuler(eulerDegrees);
  if (space == Space::Self) setLocalRotation(localRotation_ * d);
  else setRotation(d * rotation());
}

void Transform::lookAt(vec3 worldTarget, vec3 up) { setRotation(lookRotation(worldTarget - position(), up)); }

}  // namespace mw
