#pragma once
// The running tweens of every object, advanced once a frame after the routines.
#include <cstddef>
#include <memory>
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
  struct Running;
  std::vector<std::unique_ptr<Running>> tweens_;
  TweenId next_ = 1;
};

}  // namespace mw
