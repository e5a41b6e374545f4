#pragma once
// The primary pointer as the level behaviours read it: the mouse, or the first touch.
#include "engine/core/math.h"
#include "engine/input/input.h"

namespace mw {

/// Where the pointer is this frame (the mouse; the first touch when a finger is down).
vec2 pointerPosition(const Input& in);
/// True when the primary pointer went down this frame: the left mouse button, or a touch
/// that began (a touch screen that sends no mouse events).
bool primaryPointerPressed(const Input& in);

}  // namespace mw
