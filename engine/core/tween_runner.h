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
  /// object holds; one whose object is destroyed is dropped quietly. `activity` rises
  /// whenever an object's activation or destruction changes: while it stands still, what
  /// the last pass found of each object still holds.
  void run(float dt, long long frame, const unsigned long long& activity);
  /// Drops the tweens of destroyed objects; the world calls it before it lets go of them.
  void dropDestroyed();
  void clear();

 private:
  struct Completion {
    Ref<GameObject> target;
    bool hasTarget = false;
    std::string method;
  };
  // What the frame's pass reads and writes, one cache line a tween, in start order. The
  // object is alive while its record is: the tweens of destroyed objects are dropped before
  // the world lets go of them (`dropDestroyed`).
  struct Running {
    GameObject* target = nullptr;
    long long startFrame = 0;  // a tween first advances in the frame after it was started
    vec3 from{0};
    vec3 to{0};
    float elapsed = 0;
    float duration = 0;
    float delay = 0;
    TweenSpec::Property property = TweenSpec::Property::Position;
    Ease ease = Ease::Default;
    Loop loop = Loop::None;
    bool axes[3] = {true, true, true};
    bool local = false;
    bool begun = false;
    bool done = false;
    bool looked = false;   // its object looked at since `lookedAt_`
    bool holding = false;  // its object was inactive then
  };
  // The rest, side by side with it.
  struct Details {
    TweenId id = 0;
    float duration = 1;  // as asked; a speed's duration is worked out when the tween begins
    float speed = 0;
    std::unique_ptr<Completion> completion;
  };
  void begin(std::size_t i, GameObject& object);
  /// Keeps the tweens for which `keep` holds, in start order, with their details.
  template <class Keep>
  void keepOnly(Keep keep);
  std::vector<Running> tweens_;
  std::vector<Details> details_;
  unsigned long long lookedAt_ = ~0ull;
  TweenId next_ = 1;
  bool inPass_ = false;
};

}  // namespace mw
