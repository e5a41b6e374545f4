/*
 * Reads the destination's position anew in each update, so a moved or swapped target is followed.
 */
#include "tasks/building/TargetPod.h"

#include "engine/core/game_object.h"

namespace mw {

void TargetPod::describe(ClassBuilder<TargetPod>& c) { c.field("destination", &TargetPod::destination); }

void TargetPod::update() { transform().lookAt(destination->transform().position()); }

}  // namespace mw
