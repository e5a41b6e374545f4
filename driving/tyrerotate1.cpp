/*
 * Turns its object a fixed 10 degrees about x per update, so its speed follows the frame rate.
 */
#include "driving/tyrerotate1.h"

namespace mw {

bool tyrerotate1::tyreR = false;

void tyrerotate1::describe(ClassBuilder<tyrerotate1>& c) { c.classState(&tyrerotate1::tyreR, false); }

void tyrerotate1::update() { transform().rotate(vec3(10, 0, 0)); }

}  // namespace mw
