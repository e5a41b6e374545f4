/*
 * Turns its object a fixed 10 degrees about z per update, so its speed follows the frame rate.
 */
#include "driving/tyrerotate.h"

namespace mw {

bool tyrerotate::tyreR = false;

void tyrerotate::describe(ClassBuilder<tyrerotate>& c) { c.classState(&tyrerotate::tyreR, false); }

void tyrerotate::update() { transform().rotate(vec3(0, 0, 10)); }

}  // namespace mw
