// The frame order, and the per-frame passes over the behaviours.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/fault.h"
#include "engine/core/scene_manager.h"
#include "engine/core/settings_store.h"
#include "engine/core/world.h"

namespace mw {
namespace {
// Creation calls that enable further behaviours are followed up in the same frame, a few rounds deep.
constexpr int kMaxStartRounds = 8;
constexpr int kMaxFixedStepsPerFrame = 10;
}  // namespace

const char* stageName(Stage s) {
  static const char* names[] = {"input", "physics", "update", "ui presses", "routines",
                                "tweens", "late update", "render", "gui", "end of frame"};
  return names[static_cast<int>(s)];
}

bool World::callable(const Component& c) {
  return !c.destroyed_ && c.enabled_ && c.started_ && !c.object_->destroyed_ && c.object_->activeInHierarchy();
}

template <class F>
void World::forEachFrameComponent(PassIndex index, std::string_view method, F&& fn) {
  // Components added during the pass wait for the next frame (they have not started yet);
  // removed ones are only flagged until the end of the frame, so the pointers stay valid.
  refreshCallOrder();
  FramePass& pass = passes_[index];
  const std::vector<Component*>& all = pass.all;
  if (pass.liveAt != activity_) {
    pass.live.clear();
    for (std::size_t i = 0; i < all.size(); ++i)
      if (callable(*all[i])) pass.live.push_back(static_cast<std::uint32_t>(i));
    pass.liveAt = activity_;
  }
  const unsigned long long unloads = unloads_;
  const unsigned long long activity = activity_;
  const std::vector<std::uint32_t>& live = pass.live;
  constexpr std::size_t kAhead = 12;  // the components are separate blocks: fetch a few ahead
  for (std::size_t k = 0, n = live.size(); k < n; ++k) {
    if (k + kAhead < n) {
      const char* ahead = reinterpret_cast<const char*>(all[live[k + kAhead]]);
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 56);  // a behaviour's own fields follow the engine's
    }
    Component* c = all[live[k]];
    guarded(*c, method, [&] { fn(*c); });
    if (unloads != unloads_) return;
    if (activity != activity_) {
      // A call changed who is callable: the rest of the pass asks each one again.
      for (std::size_t i = live[k] + 1, m = all.size(); i < m && unloads == unloads_; ++i)
        if (callable(*all[i])) guarded(*all[i], method, [&] { fn(*all[i]); });
      return;
    }
  }
}

// The frame, in this order (the only place that defines it):
//   input
//   creation calls due (objects loaded or activated, behaviours first enabled)
//   fixed-step physics, 0.02 s of game time per step, with contact calls
//   creation calls due (behaviours enabled by contact calls), then the per-frame calls
//   UI presses (buttons, sliders), after every per-frame call
//   timed routines, in start order
//   tweens, in start order, after the routines (a routine that hides an object at 0.25 s
//     always beats a 0.3 s tween of it, at any frame rate)
//   late per-frame calls, render, GUI pass
//   end of frame: destruction, engine systems, the settings flush, a requested scene load
// Between behaviours the order is the scene's: objects in creation order, which is depth
// first, parent before children, for a loaded scene; objects made at run time come after,
// in creation order; components in their order on the object. Between engine systems the
// order is their slots' (engine_system.h): input before audio, physics before particles.
void World::step(float dt) {
  MW_ASSERT(!inStep_, "a frame is not started from inside a frame");
  MW_ASSERT(std::isfinite(dt) && dt >= 0, "a frame lasts a finite, non-negative time");
  inStep_ = true;
  struct Leave {
    bool& inStep;
    ~Leave() { inStep = false; }
  } leave{inStep_};
  using Clock = std::chrono::steady_clock;
  const bool timed = timeStages_;
  auto stageStart = timed ? Clock::now() : Clock::time_point{};
  auto endStage = [&](Stage s) {
    if (!timed) return;
    auto now = Clock::now();
    stageMs_[static_cast<std::size_t>(s)] = std::chrono::duration<float, std::milli>(now - stageStart).count();
    stageStart = now;
  };

  time_.frameCount++;
  time_.unscaledDeltaTime = dt;
  time_.realtimeSinceStartup += dt;
  time_.deltaTime = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  const float frameDelta = time_.deltaTime;

  for (auto& s : systems_) s->beginFrame(*this);
  endStage(Stage::Input);

  // All creation calls of a loaded scene come before any per-frame or contact call.
  for (int round = 0; round < kMaxStartRounds && runStarts() > 0; ++round) {}

  fixedAccumulator_ += frameDelta;
  for (int steps = 0; fixedAccumulator_ + kTimeEpsilon >= time_.fixedDeltaTime && steps < kMaxFixedStepsPerFrame;
       ++steps) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    time_.deltaTime = time_.fixedDeltaTime;
    forEachFrameComponent(kFixedPass, "fixedUpdate", [](Component& c) { c.fixedUpdate(); });
    for (auto& s : systems_) s->fixedStep(*this, time_.fixedDeltaTime);
  }
  if (fixedAccumulator_ > time_.fixedDeltaTime) fixedAccumulator_ = 0;  // a long frame drops the backlog
  time_.deltaTime = frameDelta;
  endStage(Stage::Physics);

  for (int round = 0; round < kMaxStartRounds && runStarts() > 0; ++round) {}
  forEachFrameComponent(kUpdatePass, "update", [](Component& c) { c.update(); });
  endStage(Stage::Update);

  for (auto& s : systems_) s->uiPresses(*this);
  endStage(Stage::UiPresses);

  routines_.run();
  endStage(Stage::Routines);

  tweens_.run(frameDelta, time_.frameCount, activity_);
  endStage(Stage::Tweens);

  forEachFrameComponent(kLatePass, "lateUpdate", [](Component& c) { c.lateUpdate(); });
  endStage(Stage::LateUpdate);

  for (auto& s : systems_) s->render(*this);
  endStage(Stage::Render);

  for (auto& s : systems_) s->beginGui(*this);
  forEachFrameComponent(kGuiPass, "onGUI", [](Component& c) { c.onGUI(); });
  for (auto& s : systems_) s->endGui(*this);
  endStage(Stage::Gui);

  endOfFrame();
  endStage(Stage::EndOfFrame);
}

void World::endOfFrame() {
  destroyPending();
  for (auto& s : systems_) s->endFrame(*this);
  settings_->flush();
  scenes_->endOfFrame(*this);
}

}  // namespace mw
