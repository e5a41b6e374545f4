#pragma once
// The timed routines of every behaviour: starting, stopping, and the frame's resume pass.
#include <cstddef>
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
  struct Running;
  World& world_;
  std::vector<std::unique_ptr<Running>> routines_;
  RoutineId next_ = 1;
};

}  // namespace mw
