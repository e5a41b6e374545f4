/*
 * Chooses which cameras draw and converts points between world, view and screen. Everything
 * screen-related starts at pixelRect, which gives the aspect, which in turn shapes the projection
 * and both mappings. Nothing is cached, so a changed window, viewport or transform counts from the
 * next call.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"

namespace mw {

void Camera::describe(ClassBuilder<Camera>& c) {
  c.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("minimumAspect", &Camera::minimumAspect)
      .field("depth", &Camera::depth)
      .customField("clearFlags",
                   [](Camera& cam, FieldReader& r) {
                     std::string s;
                     if (!r.read(s)) return false;
                     if (s == "color") cam.clearFlags = ClearFlags::Color;
                     else if (s == "depth") cam.clearFlags = ClearFlags::Depth;
                     else if (s == "nothing") cam.clearFlags = ClearFlags::Nothing;
                     else return r.fail("expected \"color\", \"depth\" or \"nothing\"");
                     return true;
                   })
      .field("backgroundColor", &Camera::backgroundColor)
      .field("viewport", &Camera::viewport)
      .customField("cullingMask", [](Camera& cam, FieldReader& r) {
        int mask = 0;
        if (!r.read(mask)) return false;
        // Read as a signed number, so -1 turns into a mask with every bit set.
        cam.cullingMask = static_cast<unsigned>(mask);
        return true;
      });
}

std::vector<Camera*> Camera::allEnabled(const World& world) {
  std::vector<Camera*> out;
  for (auto& o : world.objects()) {
    if (o->isDestroyed() || !o->activeInHierarchy()) continue;
    for (Camera* c : o->getComponents<Camera>())
      if (c->enabled()) out.push_back(c);
  }
  // Stable: equal depths keep scene order.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

// Takes the first enabled match in the order the tag search returns; depth plays no part.
Camera* Camera::main() {
  if (!World::hasCurrent()) return nullptr;
  for (GameObject* o : World::current().findAllWithTag("MainCamera"))
    for (Camera* c : o->getComponents<Camera>())
      if (c->enabled()) return c;
  return nullptr;
}

vec4 Camera::pixelRect() const {
  const World& w = gameObject().world();
  float sw = static_cast<float>(w.screenWidth()), sh = static_cast<float>(w.screenHeight());
  vec4 v = glm::clamp(viewport, vec4(0), vec4(1));
  float x = v.x * sw, y = v.y * sh;
  // The size is cut to what is left beside the start. On an 800 wide screen, x 0.75 with width 0.5
  // starts at 600 and is 200 wide, not 400. The minimum of one pixel below keeps aspect from
  // dividing by zero.
  float width = std::min(v.z, 1 - v.x) * sw, height = std::min(v.w, 1 - v.y) * sh;
  return {x, y, std::max(width, 1.0f), std::max(height, 1.0f)};
}

float Camera::aspect() const {
  vec4 r = pixelRect();
  return r.z / r.w;
}

float Camera::orthographicHalfHeight() const {
  float a = aspect();
  // Half width is half height times aspect. With size 5, minimum 1.5 and aspect 1 the half height
  // grows to 7.5, so the half width stays 5 * 1.5 = 7.5.
  if (minimumAspect > 0 && a < minimumAspect) return orthographicSize * minimumAspect / a;
  return orthographicSize;
}

glm::mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  // Built without the object's scale, so scaling the camera object does not stretch the view.
  glm::mat4 camToWorld = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(camToWorld);
}

// The one place where the game's left-handed frame (+Z into the screen) meets OpenGL's
// clip space: the LH projections map view-space +Z forward onto GL's depth range.
glm::mat4 Camera::projectionMatrix() const {
  float a = aspect();
  if (orthographic) {
    float h = orthographicHalfHeight(), w = h * a;
    return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
  }
  return glm::perspectiveLH_NO(fieldOfView * kDeg2Rad, a, nearClip, farClip);
}

vec3 Camera::worldToScreenPoint(vec3 world) const {
  vec4 view = viewMatrix() * vec4(world, 1);
  vec4 clip = projectionMatrix() * view;
  vec4 r = pixelRect();
  // In perspective, w is the depth along the view and reaches zero in the camera's own plane.
  // Behind the camera it is negative and the x and y come out mirrored, so callers must look at
  // the returned z.
  float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  vec2 ndc(clip.x / w, clip.y / w);
  return {r.x + (ndc.x * 0.5f + 0.5f) * r.z, r.y + (ndc.y * 0.5f + 0.5f) * r.w, view.z};
}

vec3 Camera::screenToWorldPoint(vec3 screen) const {
  vec4 r = pixelRect();
  // Undoes the last step of worldToScreenPoint: pixel 600 in an 800 wide viewport starting at 0
  // gives 0.5.
  vec2 ndc((screen.x - r.x) / r.z * 2 - 1, (screen.y - r.y) / r.w * 2 - 1);
  float a = aspect();
  vec3 local;
  if (orthographic) {
    float h = orthographicHalfHeight();
    local = {ndc.x * h * a, ndc.y * h, screen.z};
  } else {
    float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    // The visible half height grows with depth: at 90 degrees and depth 10 it is tan(45) * 10 =
    // 10. screen.z is measured along the view axis, not along the slanted line to the point.
    local = {ndc.x * t * a * screen.z, ndc.y * t * screen.z, screen.z};
  }
  const Transform& tr = transform();
  return tr.position() + tr.rotation() * local;
}

Ray Camera::screenPointToRay(vec2 screen) const {
  Ray ray;
  // The ray starts on the near plane, not at the camera, so nothing closer than that is on it.
  ray.origin = screenToWorldPoint(vec3(screen, nearClip));
  if (orthographic) {
    ray.direction = transform().forward();
  } else {
    vec3 d = ray.origin - transform().position();
    // With a near distance of 0 the origin is the camera itself and gives no direction to
    // normalize.
    ray.direction = glm::length(d) > 0 ? glm::normalize(d) : transform().forward();
  }
  return ray;
}

}  // namespace mw
