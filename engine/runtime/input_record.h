#pragma once
// A played run written as scripted input: each event as the frame received it, one line each,
// in the form `--input` reads back, so a run can be played again to the same end. A window's
// frames each take their own time, so the record also carries the time step and the screen
// size wherever they change.
#include <string>

#include "engine/input/input.h"

namespace mw {

/// The scripted-input line that gives `e` at `frame`; "" for what a script cannot give
/// (a quit, a button other than the left one).
std::string inputLine(long long frame, const InputEvent& e);
/// The line that gives the frames from `frame` on `dt` seconds of game time.
std::string stepLine(long long frame, float dt);
/// The line that makes the screen `width` x `height` pixels from `frame` on.
std::string screenLine(long long frame, int width, int height);

}  // namespace mw
