#pragma once
// The running tweens of every object, advanced once a frame after the routines.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/tween.h"

namespace mw {

class GameObject;

class TweenRunner {
 public:
  TweenRunner();
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  /// A tween without delay reads its start value now and first advances next frame.
  TweenId start(GameObject& object, TweenSpec spec, long long frame);
  void stop(const GameObject& object);
  bool has(const GameObject& object) const;
  std::size_t size() const { return tweens_.size(); }
  /// Advances every tween by `dt` of game time, in start order. A tween of an inactive
  /// object holds; one whose object is destroyed is dropped quietly.
  void run(float dt, long long frame);
  /// Drops the tweens of destroyed objects (after a scene unload).
  void dropDestroyed();
  void clear();

 private:
  // What a tween moves and how: the spec without its completion call.
  struct Motion {
    TweenSpec::Property property = TweenSpec::Property::Position;
    bool axes[3] = {true, true, true};
    bool local = false;
    Ease ease = Ease::Default;
    Loop loop = Loop::None;
    vec3 target{0};
    float duration = 1;
    float speed = 0;
    float delay = 0;
  };
  struct Completion {
    Ref<GameObject> target;
    bool hasTarget = false;
    std::string method;
  };
  // Held by value in start order, so the pass walks one array; the rare completion call
  // lives apart.
  struct Running {
    GameObject* target = nullptr;  // valid while `object` has not expired
    std::weak_ptr<GameObject> object;
    Motion motion;
    vec3 from{0};
    float elapsed = 0;
    float duration = 0;
    bool begun = false;
    bool done = false;
    long long startFrame = 0;  // a tween first advances in the frame after it was started
    TweenId id = 0;
    std::unique_ptr<Completion> completion;
  };
  static void begin(Running& t, GameObject& object);
  std::vector<Running> tweens_;
  TweenId next_ = 1;
};

}  // namespace mw
