#pragma once
// The three ways SET offers to steer: the on-screen wheel, the device tilt, or held left and
// right buttons.
namespace mw {

enum class SteerMode { Wheel, Tilt, Buttons };

/// The mode the two steering settings of a vehicle controller stand for.
inline SteerMode steerModeOf(bool byAccelerometer, bool byWheel) {
  if (byAccelerometer) return SteerMode::Tilt;
  return byWheel ? SteerMode::Wheel : SteerMode::Buttons;
}

/// The word SET's own button for the mode shows.
inline const char* steerModeLabel(SteerMode m) {
  switch (m) {
    case SteerMode::Tilt: return "TILT";
    case SteerMode::Buttons: return "ARROWS";
    case SteerMode::Wheel: break;
  }
  return "WHEEL";
}

}  // namespace mw
