#pragma once
// The world: its objects and systems, and the frame they run in. The engine's rules live
// in one file each: world.cpp (objects and finding), lifecycle.cpp (load, enable, creation,
// destroy, what a callback's error logs), frame_order.cpp (the frame), routine_scheduler.cpp,
// tween_runner.cpp; fault.h holds the asserts on their invariants.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/game_object.h"
#include "engine/core/game_time.h"
#include "engine/core/routine.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/tween.h"
#include "engine/core/tween_runner.h"
#include "engine/core/value.h"

namespace mw {

class Component;
class SceneManager;
class SettingsStore;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world the behaviours run in (the most recently made one that still lives).
  static World& current() { return *current_; }
  static bool hasCurrent() { return current_ != nullptr; }

  // ---- objects ----
  GameObject* createObject(std::string name, GameObject* parent = nullptr);
  /// Destroys at the end of the frame (with its subtree); nothing or already destroyed: no-op.
  void destroy(GameObject* object);
  void destroy(Component* component);
  /// Active objects only, whole and case-sensitive names.
  GameObject* find(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  /// Like find and findWithTag; throws MissingReference naming what was looked for.
  GameObject& requireNamed(std::string_view name) const;
  GameObject& requireTagged(std::string_view tag) const;
  /// "controllers/pause": active objects along the path, from a root.
  GameObject* findPath(std::string_view path) const;
  /// Any object by path, active or not (scene loading, tests).
  GameObject* findPathAny(std::string_view path) const;
  std::vector<GameObject*> roots() const;
  const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
  /// Rises each time a scene's objects are dropped, so cached lookups know to look again.
  unsigned long long sceneUnloads() const { return unloads_; }

  /// While loading, load and enable calls wait until `endLoad` (fields are filled first).
  void beginLoad();
  void endLoad();
  bool loading() const { return loadDepth_ > 0; }

  // ---- the frame ----
  /// Runs one frame of `dt` real seconds. The one place that owns the frame order.
  void step(float dt);
  const GameTime& time() const { return time_; }
  void setTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
  /// Of the last frame, once timeStages(true) was called (the window's F3 lines, the page's
  /// stage times); 0 otherwise, as reading the clock ten times a frame costs a frame of few
  /// objects as much as their work.
  float stageMilliseconds(Stage s) const { return stageMs_[static_cast<std::size_t>(s)]; }
  void timeStages(bool on) { timeStages_ = on; }

  // ---- systems ----
  template <class T>
  T* system() const {
    auto it = systemsByType_.find(std::type_index(typeid(T)));
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
  }
  /// Adds a system; it takes part in the frame at its slot, whatever the order of adding.
  template <class T, class... Args>
  T* addSystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = s.get();
    systemsByType_[std::type_index(typeid(T))] = raw;
    insertSystem(std::move(s));
    return raw;
  }
  /// Registers an existing system under an interface type too.
  template <class I>
  void exposeAs(I* system) { systemsByType_[std::type_index(typeid(I))] = system; }

  /// The settings store (settings_store.h).
  SettingsStore& settings() { return *settings_; }
  /// Screen size in pixels (the window, or 800 x 480 headless).
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void setScreenSize(int w, int h) { screenWidth_ = w; screenHeight_ = h; }
  /// 7 desktop (mouse and keyboard paths), 11 Android (touch paths).
  int platform() const { return platform_; }
  void setPlatform(int p) { platform_ = p; }
  /// The build list and scene-load requests (scene_manager.h).
  SceneManager& scenes() { return *scenes_; }

  // ---- routines and tweens (used through Component and tween.h) ----
  RoutineId startRoutine(Component& owner, Routine routine, std::string_view name) {
    return routines_.start(owner, std::move(routine), name);
  }
  void stopRoutine(RoutineId id) { routines_.stop(id); }
  void stopRoutinesOf(const Component& owner) { routines_.stopOf(owner); }
  void stopRoutinesOf(const GameObject& object) { routines_.stopOf(object); }
  std::size_t runningRoutines() const { return routines_.running(); }
  TweenId startTween(GameObject& object, TweenSpec spec) { return tweens_.start(object, std::move(spec), time_.frameCount); }
  void stopTweens(const GameObject& object) { tweens_.stop(object); }
  std::size_t runningTweens() const { return tweens_.size(); }

  /// Runs `fn` as callback `method` of `c`: a missing reference is logged with class, method
  /// and field, and the rest of the call is skipped. Anything else thrown is skipped the same
  /// way but logged as an engine fault (and counted, fault.h).
  template <class F>
  void guarded(Component& c, std::string_view method, F&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      reportError(c, method, e);
    } catch (...) {
      reportFault(c, method, "an exception that is no std::exception");
    }
  }
  void reportError(const Component& c, std::string_view method, const std::exception& e) const;
  void reportFault(const Component& c, std::string_view method, std::string_view what) const;
  /// How an engine fault's log line begins.
  static constexpr std::string_view kEngineFault = "Engine fault: ";

  /// Tweens still running (held ones included), for tests and the overlay.
  bool hasTweens(const GameObject& object) const { return tweens_.has(object); }

  /// Unloads the scene's objects (survivors stay) before a scene load.
  void unloadScene();

  // internal: lifecycle hooks from GameObject / Component
  void objectActivated(GameObject& o);
  void objectDeactivated(GameObject& o);
  void componentAttached(Component& c);
  void componentEnabledChanged(Component& c, bool on);

 private:
  void insertSystem(std::unique_ptr<EngineSystem> system);
  /// Creation calls for every behaviour due one; returns how many were made.
  std::size_t runStarts();
  void deferUntilLoaded(GameObject& o);
  void endOfFrame();
  /// The destroys requested this frame, with their disable and destroy calls.
  void destroyPending();
  void destroyNow(GameObject* o);
  void dropTweensOfDestroyed();
  void callAwakeAndEnable(GameObject& o);
  // One frame pass's components, in call order (objects in creation order, components in
  // their order); `live` indexes those that may be called, good while `liveAt` is `activity_`.
  struct FramePass {
    std::vector<Component*> all;
    std::vector<std::uint32_t> live;
    unsigned long long liveAt = ~0ull;
  };
  enum PassIndex { kFixedPass, kUpdatePass, kLatePass, kGuiPass, kPassCount };
  template <class F>
  void forEachFrameComponent(PassIndex pass, std::string_view method, F&& fn);
  static bool callable(const Component& c);
  /// Something that decides who a frame pass calls has changed (activation, enabling, creation calls, destroys).
  void activityChanged() { ++activity_; }

  GameTime time_;
  double fixedAccumulator_ = 0;
  std::chrono::steady_clock::time_point realStart_;
  std::vector<std::shared_ptr<GameObject>> objects_;
  // Rebuilt when components come or go, so a frame pass does not walk the objects.
  std::array<FramePass, kPassCount> passes_;
  bool callOrderDirty_ = true;
  unsigned long long activity_ = 0;
  bool startsDue_ = true;  // something may be due its creation call
  unsigned long long unloads_ = 0;  // a pass stops if the scene is unloaded under it
  bool destroyedThisFrame_ = false;
  bool tweenedDestroyed_ = false;  // a destroyed object may still have tweens
  void refreshCallOrder();
  // Owning, so an object unloaded before the end of the frame is not freed under the list.
  std::vector<std::shared_ptr<GameObject>> pendingDestroy_;
  std::vector<std::shared_ptr<Component>> pendingComponentDestroy_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;  // in slot order
  std::unordered_map<std::type_index, EngineSystem*> systemsByType_;
  RoutineScheduler routines_{*this};
  TweenRunner tweens_;
  unsigned long long nextOrder_ = 1;
  int loadDepth_ = 0;
  bool inStep_ = false;
  std::vector<std::weak_ptr<GameObject>> loadedWhileLoading_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<SceneManager> scenes_;
  int screenWidth_ = 800;
  int screenHeight_ = 480;
  int platform_ = 7;
  std::array<float, static_cast<std::size_t>(Stage::Count)> stageMs_{};
  bool timeStages_ = false;
  World* previous_ = nullptr;
  static inline World* current_ = nullptr;  // inline: behaviours ask for the clock every frame
};

/// Shorthands for behaviours.
inline World& world() { return World::current(); }
inline const GameTime& gameTime() { return World::current().time(); }
inline SettingsStore& settings() { return World::current().settings(); }

}  // namespace mw
