/*
 * Connects the running game to the web page around it in Emscripten builds. attach must come
 * first: it stores the runtime that marlowick_inspect reads and installs the hook that tells the
 * page settings were saved. frameShown and gameEnded pass events out to the page, while
 * marlowick_inspect is exported for the page to call in. In other builds the three C++ functions
 * do nothing, so callers need no platform checks.
 */
#include "engine/platform/browser_page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "engine/core/engine_system.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/settings_store.h"
#include "engine/core/transform.h"
#include "engine/runtime/runtime.h"

namespace mw::browser {
namespace {

// Not owned and not cleared here, so the runtime must outlive any call to marlowick_inspect.
Runtime* gRuntime = nullptr;

// Each of these checks that the page supplied its handler, so a page without one still runs.
EM_JS(void, marlowick_store_progress, (), { if (Module['marlowickSaved']) Module['marlowickSaved'](); });
EM_JS(void, marlowick_frame_shown, (double frame), { if (globalThis.marlowickPage) globalThis.marlowickPage.frame(frame); });
EM_JS(void, marlowick_game_ended, (), { if (globalThis.marlowickPage) globalThis.marlowickPage.ended(); });

}  // namespace

void attach(Runtime& runtime) {
  gRuntime = &runtime;
  setSettingsSavedHook(marlowick_store_progress);
}

// JavaScript numbers are doubles, which hold whole frame counts exactly up to 2^53.
void frameShown(long long frame) { marlowick_frame_shown(static_cast<double>(frame)); }
void gameEnded() { marlowick_game_ended(); }

}  // namespace mw::browser

// The scene, and the object at `path` (from the scene root): where it is in the world, and
// where a press on it lands (bottom-up drawable pixels), as JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* marlowick_inspect(const char* path) {
  // Static so the returned pointer outlives the call. The next call overwrites the text, so the
  // caller must copy it first.
  static std::string out;
  mw::Runtime* rt = mw::browser::gRuntime;
  if (!rt) return "{}";
  mw::World& w = rt->world();
  char buf[160];
  std::snprintf(buf, sizeof buf, "{\"scene\":%d,\"size\":[%d,%d]", w.scenes().activeIndex(), w.screenWidth(),
                w.screenHeight());
  out = buf;
  // The last frame's stages in milliseconds, as the F3 overlay shows them.
  out += ",\"ms\":{";
  for (int s = 0; s < static_cast<int>(mw::Stage::Count); ++s) {
    std::snprintf(buf, sizeof buf, "%s\"%s\":%.3f", s ? "," : "", mw::stageName(static_cast<mw::Stage>(s)),
                  static_cast<double>(w.stageMilliseconds(static_cast<mw::Stage>(s))));
    out += buf;
  }
  out += "}";
  // With a null, empty or unmatched path the JSON carries only the scene, size and timings.
  if (mw::GameObject* o = path && *path ? rt->find(path) : nullptr) {
    mw::vec3 p = o->transform().position();
    std::snprintf(buf, sizeof buf, ",\"active\":%s,\"world\":[%g,%g,%g]", o->activeInHierarchy() ? "true" : "false",
                  static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z));
    out += buf;
    mw::vec2 s{0};
    std::string why;
    // When no screen position can be found the "screen" key is left out, and the reason in why is
    // dropped.
    if (rt->screenPosition(path, s, why)) {
      std::snprintf(buf, sizeof buf, ",\"screen\":[%g,%g]", static_cast<double>(s.x), static_cast<double>(s.y));
      out += buf;
    }
  }
  out += "}";
  return out.c_str();
}

#else

namespace mw::browser {
void attach(Runtime&) {}
void frameShown(long long) {}
void gameEnded() {}
}  // namespace mw::browser

#endif
