#pragma once
// The pedal flag of the car package's on-screen gas and brake buttons, read by tyre spinners.

namespace mw::car {

/// Set while a gas or brake button is pressed; cleared once none is and the car is slow.
inline bool rotate = false;
/// The vehicle controller's speed value: |velocity| x 3, stored in each engine step.
inline float speed2 = 0;

/// One gas or brake button's frame, after it has read its own input: keeps `rotate`.
void pedalButtonFrame(bool pressed);

}  // namespace mw::car
