/*
 * Turns raw pad state into key presses and releases. The setters store a button or axis value and
 * then call refresh, which works out which keys the pad now holds, compares that with the held
 * state and queues an event for each difference. Events pile up until takeEvents collects them, so
 * several changes between two calls keep their order.
 */
#include "engine/input/gamepad.h"

#include <algorithm>
#include <utility>

namespace mw {

std::optional<PadButton> padButtonFromName(std::string_view name) {
  static constexpr std::pair<std::string_view, PadButton> kNames[] = {
      {"a", PadButton::A},         {"b", PadButton::B},           {"y", PadButton::Y},
      {"start", PadButton::Start}, {"dpleft", PadButton::DpadLeft}, {"dpright", PadButton::DpadRight},
      {"dpup", PadButton::DpadUp}, {"dpdown", PadButton::DpadDown}};
  for (auto [n, b] : kNames)
    if (n == name) return b;
  return std::nullopt;
}

std::optional<PadAxis> padAxisFromName(std::string_view name) {
  static constexpr std::pair<std::string_view, PadAxis> kNames[] = {
      {"leftx", PadAxis::LeftX}, {"lefty", PadAxis::LeftY}, {"lefttrigger", PadAxis::TriggerLeft},
      {"righttrigger", PadAxis::TriggerRight}};
  for (auto [n, a] : kNames)
    if (n == name) return a;
  return std::nullopt;
}

void Gamepad::setButton(PadButton b, bool down) {
  buttons_[static_cast<std::size_t>(b)] = down;
  refresh();
}

void Gamepad::setAxis(PadAxis a, float value) {
  axes_[static_cast<std::size_t>(a)] = std::clamp(value, -1.0f, 1.0f);
  refresh();
}

// Clearing the raw state and refreshing queues a KeyUp for each key still held.
void Gamepad::release() {
  buttons_.fill(false);
  axes_.fill(0);
  refresh();
}

// Empties the queue but leaves the held state alone, so a key that stays down is not reported
// again.
std::vector<InputEvent> Gamepad::takeEvents() { return std::exchange(events_, {}); }

void Gamepad::refresh() {
  auto button = [&](PadButton b) { return buttons_[static_cast<std::size_t>(b)]; };
  auto axis = [&](PadAxis a) { return axes_[static_cast<std::size_t>(a)]; };
  // Each key has one row, with its sources joined by "or"; a second row for a key could undo the
  // first within one pass. With LeftX at -0.6, Left and PadLeft both go down; at exactly -0.5
  // neither does.
  const std::pair<Key, bool> wanted[] = {
      {Key::Left, axis(PadAxis::LeftX) < -kStickHeld || button(PadButton::DpadLeft)},
      {Key::Right, axis(PadAxis::LeftX) > kStickHeld || button(PadButton::DpadRight)},
      {Key::Up, axis(PadAxis::TriggerRight) > kTriggerHeld},
      {Key::Down, axis(PadAxis::TriggerLeft) > kTriggerHeld},
      {Key::R, button(PadButton::A)},
      {Key::C, button(PadButton::Y)},
      {Key::Escape, button(PadButton::Start) || button(PadButton::B)},
      {Key::PadUp, axis(PadAxis::LeftY) < -kStickHeld || button(PadButton::DpadUp)},
      {Key::PadDown, axis(PadAxis::LeftY) > kStickHeld || button(PadButton::DpadDown)},
      {Key::PadLeft, axis(PadAxis::LeftX) < -kStickHeld || button(PadButton::DpadLeft)},
      {Key::PadRight, axis(PadAxis::LeftX) > kStickHeld || button(PadButton::DpadRight)},
      {Key::PadA, button(PadButton::A)},
      {Key::PadB, button(PadButton::B)},
  };
  for (auto [key, down] : wanted) {
    bool& held = held_[static_cast<std::size_t>(key)];
    if (held == down) continue;
    held = down;
    InputEvent e{down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp};
    e.key = key;
    events_.push_back(e);
  }
}

}  // namespace mw
