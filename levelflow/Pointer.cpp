/*
 * Merges mouse and touch into one pointer; a left button that is down takes precedence over a
 * finger.
 */
#include "levelflow/Pointer.h"

namespace mw {

vec2 pointerPosition(const Input& in) {
  if (in.mouseButton(0) || in.mouseButtonDown(0) || in.touchCount() == 0) return in.mousePosition();
  return in.touch(0).position;
}

bool primaryPointerPressed(const Input& in) {
  if (in.mouseButtonDown(0)) return true;
  return in.touchCount() > 0 && in.touch(0).phase == TouchPhase::Began;
}

}  // namespace mw
