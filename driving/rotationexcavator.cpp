/*
 * Turns its object by a rate times the frame's game time, so the speed does not follow the frame
 * rate.
 */
#include "driving/rotationexcavator.h"

#include "engine/core/world.h"

namespace mw {

void rotationexcavator::describe(ClassBuilder<rotationexcavator>& c) {
  c.field("trexdifuse1", &rotationexcavator::trexdifuse1).field("t2", &rotationexcavator::t2);
}

void rotationexcavator::update() { transform().rotate(vec3(0, kDegreesPerSecond * gameTime().deltaTime, 0)); }

}  // namespace mw
