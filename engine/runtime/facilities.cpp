/*
 * Sets up a world's engine systems, passes input events to it, and works out the screen point
 * where a press on an object would land. Component classes are registered once per process,
 * systems are installed per world.
 */
#include "engine/runtime/facilities.h"

#include <algorithm>
#include <mutex>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/packages/ads/local_ads.h"
#include "engine/packages/classes.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui.h"

namespace mw {

void registerEngineClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    registerPhysicsClasses();
    registerFxClasses();
    registerRenderClasses();
    registerUiClasses();
    registerAudioClasses();
    registerPackageClasses();
  });
}

void installEngineFacilities(World& world, const FacilityOptions& options) {
  // Each system takes its own slot in the frame (engine/core/engine_system.h), so this
  // order is only the order of installation.
  installInput(world);
  installPhysics(world);
  installFx(world);
  installAudio(world, options.silentAudio);
  installUi(world);
  installRenderer(world);  // the null backend; the window swaps in GL
  ads::installLocalAds(world);
}

bool deliverInput(World& world, const InputEvent& event) {
  if (auto* in = world.system<Input>()) {
    in->push(event);
    return true;
  }
  return false;
}

namespace {
bool onScreen(const World& w, vec2 p) {
  // Zero is inside, the width and height are outside: on a screen 800 pixels wide x = 799.5 passes
  // and 800 does not.
  return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(w.screenWidth()) && p.y < static_cast<float>(w.screenHeight());
}
}  // namespace

// why completes a sentence about the object. In the off-screen cases out has already been written,
// so callers must go by the return value.
bool screenPositionOf(World& world, GameObject& object, vec2& out, std::string& why) {
  if (object.isDestroyed()) { why = "is destroyed"; return false; }
  if (!object.activeInHierarchy()) { why = "is not active"; return false; }
  if (Component* c = object.getComponent("RectTransform")) {
    auto* rt = static_cast<RectTransform*>(c);
    out = rt->screenCentre();
    if (!onScreen(world, out)) { why = "is off screen"; return false; }
    return true;
  }
  // The enabled camera with the highest depth whose culling mask has the object's layer.
  Camera* best = nullptr;
  for (auto& o : world.objects()) {
    if (o->isDestroyed() || !o->activeInHierarchy()) continue;
    for (Camera* cam : o->getComponents<Camera>()) {
      // Layer 5 tests the mask against 1 << 5, which is 32. The & 31 keeps the shift below the
      // width of 1u, past which it is undefined.
      if (!cam->enabled() || !(cam->cullingMask & (1u << (object.layer & 31)))) continue;
      // The strict comparison keeps the first camera in scene order when depths are equal.
      if (!best || cam->depth > best->depth) best = cam;
    }
  }
  if (!best) best = Camera::main();
  if (!best) { why = "has no camera that shows it"; return false; }
  vec3 s = best->worldToScreenPoint(object.transform().position());
  out = vec2(s.x, s.y);
  // A point behind the camera can still project to coordinates inside the screen, so z has to be
  // tested too.
  if (s.z <= 0 || !onScreen(world, out)) { why = "is off screen"; return false; }
  return true;
}

}  // namespace mw
