/*
 * Adds a fixed step to the object's local height every update.
 */
#include "tasks/earthworks/DelItSelf.h"

namespace mw {

void DelItSelf::describe(ClassBuilder<DelItSelf>&) {}

void DelItSelf::update() { transform().setLocalPosition(transform().localPosition() + vec3(0, kRisePerFrame, 0)); }

}  // namespace mw
