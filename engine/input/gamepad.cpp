#include "engine/input/gamepad.h"

#include <algorithm>
#include <utility>

namespace mw {

void Gamepad::setButton(PadButton b, bool down) {
  buttons_[static_cast<std::size_t>(b)] = down;
  refresh();
}

void Gamepad::setAxis(PadAxis a, float value) {
  axes_[static_cast<std::size_t>(a)] = std::clamp(value, -1.0f, 1.0f);
  refresh();
}

void Gamepad::release() {
  buttons_.fill(false);
  axes_.fill(0);
  refresh();
}

std::vector<InputEvent> Gamepad::takeEvents() { return std::exchange(events_, {}); }

void Gamepad::refresh() {
  auto button = [&](PadButton b) { return buttons_[static_cast<std::size_t>(b)]; };
  auto axis = [&](PadAxis a) { return axes_[static_cast<std::size_t>(a)]; };
  const std::pair<Key, bool> wanted[] = {
      {Key::Left, axis(PadAxis::LeftX) < -kStickHeld || button(PadButton::DpadLeft)},
      {Key::Right, axis(PadAxis::LeftX) > kStickHeld || button(PadButton::DpadRight)},
      {Key::Up, axis(PadAxis::TriggerRight) > kTriggerHeld},
      {Key::Down, axis(PadAxis::TriggerLeft) > kTriggerHeld},
      {Key::R, button(PadButton::A)},
      {Key::C, button(PadButton::Y)},
      {Key::Escape, button(PadButton::Start) || button(PadButton::B)},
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
