#include "engine/platform/facilities.h"

#include <algorithm>
#include <mutex>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/fx/particle_system.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/ui/ui.h"
#include "engine/render/render_system.h"
#if __has_include("engine/packages/classes.h")
#include "engine/packages/classes.h"
#define MW_PACKAGES_HEADER 1
#endif
#if __has_include("engine/packages/ads/local_ads.h")
#include "engine/packages/ads/local_ads.h"
#define MW_ADS_PACKAGE_HEADER 1
#endif

// MW_HAVE_ENGINE_<X> is set by CMake for each facility library that has code. Until every
// facility has landed, the calls below are made only for those that exist.
// TODO(integration): once all facilities are in, drop the conditions.

namespace mw {
namespace probe {
// A call is made only when the facility's header declares it (found by argument lookup).
template <class W>
auto tryInstallInput(W& w, int) -> decltype((void)installInput(w), true) {
  installInput(w);
  return true;
}
template <class W>
bool tryInstallInput(W&, long) { return false; }

template <class W>
auto tryInstallRenderer(W& w, int) -> decltype((void)installRenderer(w), true) {
  installRenderer(w);
  return true;
}
template <class W>
bool tryInstallRenderer(W&, long) { return false; }

template <class W>
auto tryInstallUi(W& w, int) -> decltype((void)installUi(w), true) {
  installUi(w);
  return true;
}
template <class W>
bool tryInstallUi(W&, long) { return false; }
}  // namespace probe

void registerEngineClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
#if MW_HAVE_ENGINE_PHYSICS
    registerPhysicsClasses();
#endif
#if MW_HAVE_ENGINE_FX
    registerFxClasses();
#endif
#if MW_HAVE_ENGINE_RENDER
    registerRenderClasses();
#endif
#if MW_HAVE_ENGINE_UI
    registerUiClasses();
#endif
#if MW_HAVE_ENGINE_AUDIO
    registerAudioClasses();
#endif
#if MW_HAVE_ENGINE_PACKAGES && MW_PACKAGES_HEADER
    registerPackageClasses();
#endif
  });
}

void installEngineFacilities(World& world, [[maybe_unused]] const FacilityOptions& options) {
  // Systems take part in the frame in the order they are added: input first.
#if MW_HAVE_ENGINE_INPUT
  if (!probe::tryInstallInput(world, 0) && !world.system<Input>()) world.addSystem<Input>();
#endif
#if MW_HAVE_ENGINE_PHYSICS
  installPhysics(world);
#endif
#if MW_HAVE_ENGINE_FX
  installFx(world);
#endif
#if MW_HAVE_ENGINE_AUDIO
  installAudio(world, options.silentAudio);
#endif
#if MW_HAVE_ENGINE_UI
  probe::tryInstallUi(world, 0);
#endif
#if MW_HAVE_ENGINE_RENDER
  probe::tryInstallRenderer(world, 0);  // the null backend; the window swaps in GL
#endif
#if MW_HAVE_ENGINE_PACKAGES && MW_ADS_PACKAGE_HEADER
  ads::installLocalAds(world);
#endif
}

bool deliverInput([[maybe_unused]] World& world, [[maybe_unused]] const InputEvent& event) {
#if MW_HAVE_ENGINE_INPUT
  if (auto* in = world.system<Input>()) {
    in->push(event);
    return true;
  }
#endif
  return false;
}

namespace {
bool onScreen(const World& w, vec2 p) {
  return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(w.screenWidth()) && p.y < static_cast<float>(w.screenHeight());
}
}  // namespace

bool screenPositionOf(World& world, GameObject& object, vec2& out, std::string& why) {
  if (object.isDestroyed()) { why = "is destroyed"; return false; }
  if (!object.activeInHierarchy()) { why = "is not active"; return false; }
  if (Component* c = object.getComponent("RectTransform")) {
    auto* rt = static_cast<RectTransform*>(c);
#if MW_HAVE_ENGINE_UI
    out = rt->screenCentre();
#else
    // The reference layout stretched to the screen, top-down rect to bottom-up pixels.
    float sx = static_cast<float>(world.screenWidth()) / kReferenceWidth;
    float sy = static_cast<float>(world.screenHeight()) / kReferenceHeight;
    out = vec2((rt->rect.x + rt->rect.z / 2) * sx,
               static_cast<float>(world.screenHeight()) - (rt->rect.y + rt->rect.w / 2) * sy);
#endif
    if (!onScreen(world, out)) { why = "is off screen"; return false; }
    return true;
  }
#if MW_HAVE_ENGINE_RENDER
  // The enabled camera with the highest depth whose culling mask has the object's layer.
  Camera* best = nullptr;
  for (auto& o : world.objects()) {
    if (o->isDestroyed() || !o->activeInHierarchy()) continue;
    for (Camera* cam : o->getComponents<Camera>()) {
      if (!cam->enabled() || !(cam->cullingMask & (1u << (object.layer & 31)))) continue;
      if (!best || cam->depth > best->depth) best = cam;
    }
  }
  if (!best) best = Camera::main();
  if (!best) { why = "has no camera that shows it"; return false; }
  vec3 s = best->worldToScreenPoint(object.transform().position());
  out = vec2(s.x, s.y);
  if (s.z <= 0 || !onScreen(world, out)) { why = "is off screen"; return false; }
  return true;
#else
  why = "cannot be placed on screen (no renderer linked)";
  return false;
#endif
}

}  // namespace mw
