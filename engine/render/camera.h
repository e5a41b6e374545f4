#pragma once
// Cameras: perspective or orthographic, depth order, clear, viewport; screen/world mapping.
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mw {

struct Ray {
  vec3 origin{0};
  vec3 direction{0, 0, 1};
  vec3 point(float d) const { return origin + direction * d; }
};

enum class ClearFlags { Color, Depth, Nothing };

class Camera : public Component {
  MW_CLASS(Camera)
 public:
  static void describe(ClassBuilder<Camera>& c);
  bool wantsFrameCalls() const override { return false; }

  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in world units
  /// Orthographic only: below this aspect the view keeps the width it has at this aspect
  /// (more shows above and below), so a HUD laid out for it stays on screen. 0: off.
  float minimumAspect = 0;
  float depth = 0;             // higher renders later (on top)
  ClearFlags clearFlags = ClearFlags::Color;
  vec4 backgroundColor{0.53f, 0.74f, 0.92f, 1};
  vec4 viewport{0, 0, 1, 1};   // normalised x, y (bottom-up), width, height
  unsigned cullingMask = ~0u;

  /// The enabled camera on an active object tagged "MainCamera", or nullptr.
  static Camera* main();
  /// Every enabled camera on an active object of `world`, lowest depth first (render order).
  static std::vector<Camera*> allEnabled(const World& world);

  /// The viewport in screen pixels: x, y (bottom-up), width, height.
  vec4 pixelRect() const;

  /// Pointer position (bottom-up pixels) to a world ray.
  Ray screenPointToRay(vec2 screen) const;
  /// World point to screen pixels (bottom-up) with z = distance along the view.
  vec3 worldToScreenPoint(vec3 world) const;
  /// Screen pixels with z = distance from the camera, to a world point.
  vec3 screenToWorldPoint(vec3 screen) const;

  glm::mat4 viewMatrix() const;        // in the game's frame
  glm::mat4 projectionMatrix() const;  // the renderer's frame conversion lives here
  /// Width over height of the viewport on the current screen.
  float aspect() const;
  /// Half the orthographic view height in world units, after `minimumAspect`.
  float orthographicHalfHeight() const;
};

}  // namespace mw
