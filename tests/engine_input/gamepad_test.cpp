// The pad stands for the keys: each control presses its key once when it goes past its
// point, and lets it go once when it comes back; an unplugged pad lets everything go.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/gamepad.h"

namespace mw {
namespace {

// Takes the pending events out of the pad, so each call shows only what happened since the last
// one. Order is kept, and true stands for a press.
std::vector<std::pair<Key, bool>> keysOf(Gamepad& pad) {
  std::vector<std::pair<Key, bool>> out;
  for (const InputEvent& e : pad.takeEvents()) out.emplace_back(e.key, e.kind == InputEvent::Kind::KeyDown);
  return out;
}

TEST(Gamepad, EachControlHoldsItsKey) {
  // One control of the pad with the two actions that work it. The lambdas in the table capture
  // nothing, so they convert to plain function pointers.
  struct Case {
    const char* what;
    void (*press)(Gamepad&);
    void (*letGo)(Gamepad&);
    std::vector<Key> keys;  // a driving key, then the menus' own
  };
  // The stick is let go at -0.2 and the trigger at 0.1, not at rest, since a key must come up once
  // the control is back below its point. A negative LeftY is up. Start and B both give Escape, but
  // only B also gives a menu key.
  const Case cases[] = {
      {"stick left", [](Gamepad& p) { p.setAxis(PadAxis::LeftX, -0.8f); }, [](Gamepad& p) { p.setAxis(PadAxis::LeftX, -0.2f); }, {Key::Left, Key::PadLeft}},
      {"stick right", [](Gamepad& p) { p.setAxis(PadAxis::LeftX, 1); }, [](Gamepad& p) { p.setAxis(PadAxis::LeftX, 0); }, {Key::Right, Key::PadRight}},
      {"d-pad left", [](Gamepad& p) { p.setButton(PadButton::DpadLeft, true); }, [](Gamepad& p) { p.setButton(PadButton::DpadLeft, false); }, {Key::Left, Key::PadLeft}},
      {"stick up", [](Gamepad& p) { p.setAxis(PadAxis::LeftY, -0.7f); }, [](Gamepad& p) { p.setAxis(PadAxis::LeftY, 0); }, {Key::PadUp}},
      {"d-pad down", [](Gamepad& p) { p.setButton(PadButton::DpadDown, true); }, [](Gamepad& p) { p.setButton(PadButton::DpadDown, false); }, {Key::PadDown}},
      {"right trigger", [](Gamepad& p) { p.setAxis(PadAxis::TriggerRight, 0.6f); }, [](Gamepad& p) { p.setAxis(PadAxis::TriggerRight, 0.1f); }, {Key::Up}},
      {"left trigger", [](Gamepad& p) { p.setAxis(PadAxis::TriggerLeft, 1); }, [](Gamepad& p) { p.setAxis(PadAxis::TriggerLeft, 0); }, {Key::Down}},
      {"A", [](Gamepad& p) { p.setButton(PadButton::A, true); }, [](Gamepad& p) { p.setButton(PadButton::A, false); }, {Key::R, Key::PadA}},
      {"Y", [](Gamepad& p) { p.setButton(PadButton::Y, true); }, [](Gamepad& p) { p.setButton(PadButton::Y, false); }, {Key::C}},
      {"Start", [](Gamepad& p) { p.setButton(PadButton::Start, true); }, [](Gamepad& p) { p.setButton(PadButton::Start, false); }, {Key::Escape}},
      {"B", [](Gamepad& p) { p.setButton(PadButton::B, true); }, [](Gamepad& p) { p.setButton(PadButton::B, false); }, {Key::Escape, Key::PadB}},
  };
  for (const Case& c : cases) {
    // A new pad for every case, so no control is still held from the one before.
    Gamepad pad;
    c.press(pad);
    c.press(pad);  // held on: no second press
    std::vector<std::pair<Key, bool>> down, up;
    for (Key k : c.keys) {
      down.emplace_back(k, true);
      up.emplace_back(k, false);
    }
    // The events must come in the order of the case's keys, the driving key before the menu's,
    // with no repeats from the second press.
    EXPECT_EQ(keysOf(pad), down) << c.what;
    c.letGo(pad);
    EXPECT_EQ(keysOf(pad), up) << c.what;
  }
}

TEST(Gamepad, TheStickAndTheDpadShareTheirKeyAndUnpluggingLetsGo) {
  Gamepad pad;
  pad.setAxis(PadAxis::LeftX, -1);
  pad.setButton(PadButton::DpadLeft, true);
  pad.setAxis(PadAxis::LeftX, 0);  // the d-pad still holds Left
  // Left has two holders: the d-pad adds no second press, and centring the stick brings no release
  // while the d-pad is down.
  EXPECT_EQ(keysOf(pad), (std::vector<std::pair<Key, bool>>{{Key::Left, true}, {Key::PadLeft, true}}));
  pad.setAxis(PadAxis::TriggerRight, 1);
  // Throws away the press of Up, so that only the releases are compared below.
  keysOf(pad);
  pad.release();
  // The keys went down as Left, PadLeft, Up but come up as Left, Up, PadLeft: the releases follow
  // the pad's own order, not that of the presses.
  EXPECT_EQ(keysOf(pad),
            (std::vector<std::pair<Key, bool>>{{Key::Left, false}, {Key::Up, false}, {Key::PadLeft, false}}));
  EXPECT_FALSE(pad.holds(Key::Up));
}

}  // namespace
}  // namespace mw
