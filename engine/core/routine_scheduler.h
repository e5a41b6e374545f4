#pragma once
// The timed routines of every behaviour: starting, stopping, and the frame's resume pass.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"

namespace mw {

class Component;
class GameObject;
class World;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(World& world);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Runs the routine at once up to its first wait. On an inactive object it does nothing
  /// but log one line, and returns 0.
  RoutineId start(Component& owner, Routine routine, std::string_view name);
  /// A stopped routine ends at its next wait (the running step goes on to it).
  void stop(RoutineId id);
  void stopOf(const Component& owner);
  void stopOf(const GameObject& object);
  std::size_t running() const;
  /// Resumes, in start order, each routine whose wait is over; a routine whose object is
  /// inactive or destroyed ends instead.
  void run();
  /// Destroys every routine without resuming it (the world is going away).
  void clear();

 private:
  // The wait a routine is in, copied when it suspends, in an array of its own: most routines
  // sleep through most frames, and the pass answers "not yet" from this alone.
  struct Wait {
    double at = 0;
    long long frame = 0;
    Wake::Kind kind = Wake::Kind::NextFrame;
    bool over = false;  // stopped or finished: swept at the end of the pass
  };
  struct Running {
    RoutineId id = 0;
    Routine::Handle handle;
    Component* owner = nullptr;
    const GameObject* object = nullptr;  // the owner's, which a component never changes
    std::weak_ptr<Component> ownerAlive;
    bool cancelled = false;
    bool running = false;  // a routine that stops itself is destroyed once it is back at a wait
  };
  void cancel(std::size_t i);
  /// Destroys the coroutine unless it is the one running now.
  void finish(std::size_t i);
  void noteWake(std::size_t i);
  /// Counts routine `i`'s wait into what the next pass must look at.
  void expect(const Wait& wait);
  /// Resumes routine `i` and files its next wait; false when it has ended.
  bool resume(std::size_t i);

  World& world_;
  std::vector<Wait> waits_;        // side by side with routines_, in start order
  std::vector<Running> routines_;
  RoutineId next_ = 1;
  bool inPass_ = false;
  // What the next pass must look at: while no routine waits for a frame, a condition or real
  // time, and none has ended, a pass before the earliest game-time wake has nothing to do.
  bool lookEveryFrame_ = false;
  double earliestWake_ = std::numeric_limits<double>::infinity();
};

}  // namespace mw
