#include "missions/RiderRelay.h"

namespace mw {

void RiderRelay::describe(ClassBuilder<RiderRelay>& c) { c.field("rider", &RiderRelay::rider, Field::Required); }

void RiderRelay::onTriggerEnter(Collider& other) { rider->enteredBySeat(other, *this); }

}  // namespace mw
