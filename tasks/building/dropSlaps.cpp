/*
 * Logs contacts with objects tagged "craft" and changes nothing; describe() registers no scene
 * fields.
 */
#include "tasks/building/dropSlaps.h"

#include "engine/core/log.h"
#include "engine/physics/physics.h"

namespace mw {

void dropSlaps::describe(ClassBuilder<dropSlaps>&) {}

void dropSlaps::onTriggerEnter(Collider& other) {
  if (other.gameObject().tag == "craft") log("craft");
}

}  // namespace mw
