#pragma once
// A played run written as scripted input: each event as the frame received it, one line each,
// in the form `--input` reads back, so a run can be played again to the same end.
#include <string>

#include "engine/input/input.h"

namespace mw {

/// The scripted-input line that gives `e` at `frame`; "" for what a script cannot give
/// (a quit, a button other than the left one).
std::string inputLine(long long frame, const InputEvent& e);

}  // namespace mw
