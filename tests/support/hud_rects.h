#pragma once
// Where a piece of the HUD is on screen, for tests that check what covers what: a canvas
// element's rect, or a sprite under the camera that draws it. Top-down pixels x, y, w, h.
#include <algorithm>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/ui/ui.h"

namespace mw::test {

/// The enabled camera with the highest depth that draws `o`'s layer (as a press finds it).
inline Camera* cameraDrawing(World& w, const GameObject& o) {
  Camera* best = nullptr;
  for (auto& obj : w.objects()) {
    if (obj->isDestroyed() || !obj->activeInHierarchy()) continue;
    for (Camera* cam : obj->getComponents<Camera>())
      if (cam->enabled() && (cam->cullingMask & (1u << (o.layer & 31))) && (!best || cam->depth > best->depth)) best = cam;
  }
  return best;
}

inline std::optional<vec4> hudRect(World& w, GameObject& o) {
  if (auto* rect = o.getComponent<RectTransform>()) return rect->screenRect();
  auto* sprite = o.getComponent<SpriteRenderer>();
  Camera* cam = sprite ? cameraDrawing(w, o) : nullptr;
  if (!cam) return std::nullopt;
  const vec3 half = vec3(sprite->size * 0.5f, 0) * o.transform().lossyScale();
  const vec3 a = cam->worldToScreenPoint(o.transform().position() - half);
  const vec3 b = cam->worldToScreenPoint(o.transform().position() + half);
  const float h = static_cast<float>(w.screenHeight());
  const float top = h - std::max(a.y, b.y);
  return vec4(std::min(a.x, b.x), top, std::abs(b.x - a.x), std::abs(b.y - a.y));
}

inline bool overlap(vec4 a, vec4 b) { return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w; }

}  // namespace mw::test
