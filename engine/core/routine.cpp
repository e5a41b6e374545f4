#include "engine/core/routine.h"

#include <exception>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace mw {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    // This object owns the old frame, so it must be destroyed before its handle is overwritten.
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    if (owner) owner->world().reportError(*owner, name, e);
  } catch (...) {
    if (owner) owner->world().reportFault(*owner, name, "an exception that is no std::exception");
  }
}

namespace detail {
void WakeAwaiter::await_suspend(Routine::Handle h) noexcept {
  // The owner's world, not the current one: tests may keep several worlds alive.
  Component* owner = h.promise().owner;
  const GameTime& t = h.promise().time ? *h.promise().time : owner ? owner->world().time() : World::current().time();
  // Field by field: most waits carry no condition, and copying an empty one still costs.
  Wake& w = h.promise().wake;
  w.kind = wake.kind;
  w.frame = t.frameCount;
  w.at = wake.at;
  if (w.kind == Wake::Kind::GameTime) w.at += t.time;
  if (w.kind == Wake::Kind::RealTime) w.at += t.realtimeSinceStartup;
  if (wake.until || w.until) w.until = std::move(wake.until);
}
}  // namespace detail

detail::WakeAwaiter wait(float seconds) {
  if (!(seconds > 0)) return {Wake{Wake::Kind::NextFrame, 0, 0, {}}};  // 0 (or NaN): the next frame
  return {Wake{Wake::Kind::GameTime, static_cast<double>(seconds), 0, {}}};
}

detail::WakeAwaiter waitReal(float seconds) {
  if (!(seconds > 0)) return {Wake{Wake::Kind::NextFrame, 0, 0, {}}};
  return {Wake{Wake::Kind::RealTime, static_cast<double>(seconds), 0, {}}};
}

detail::WakeAwaiter nextFrame() { return {Wake{Wake::Kind::NextFrame, 0, 0, {}}}; }

detail::WakeAwaiter waitUntil(std::function<bool()> condition) {
  return {Wake{Wake::Kind::Until, 0, 0, std::move(condition)}};
}

}  // namespace mw
