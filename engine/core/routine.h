#pragma once
// Timed routines on C++20 coroutines: `co_await wait(0.5f)` waits half a second of game time.
#include <coroutine>
#include <functional>
#include <string>

namespace mw {

class Component;
struct GameTime;

using RoutineId = unsigned long long;

/// When a suspended routine may go on.
struct Wake {
  enum class Kind { GameTime, RealTime, NextFrame, Until } kind = Kind::NextFrame;
  double at = 0;        // game or real time to reach
  long long frame = 0;  // frame in which the wait began
  std::function<bool()> until;
};

class Routine {
 public:
  struct promise_type {
    Wake wake;
    Component* owner = nullptr;
    const GameTime* time = nullptr;  // the owner's world's clock, so a wait need not visit the owner
    std::string name;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  /// Gives up ownership (the scheduler takes it).
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  bool valid() const { return bool(handle_); }

 private:
  Handle handle_;
};

namespace detail {
struct WakeAwaiter {
  Wake wake;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes on the first frame at which `seconds` of game time have passed (0: next frame).
detail::WakeAwaiter wait(float seconds);
/// Like wait, in real (unscaled) seconds.
detail::WakeAwaiter waitReal(float seconds);
detail::WakeAwaiter nextFrame();
/// Resumes on the first frame (after this one) at which `condition` holds.
/// g++ 12 destroys a capturing lambda written inside the co_await expression once too often:
/// name the condition first (`std::function<bool()> done = [op] {...}; co_await waitUntil(done);`).
detail::WakeAwaiter waitUntil(std::function<bool()> condition);

}  // namespace mw
