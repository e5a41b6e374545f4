/*
 * Finds a bundle with one ray along the vehicle's forward and hands it over to the carrying point.
 */
#include "tasks/building/forkPickup.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"

namespace mw::fork {

GameObject* bundleAhead(const Transform& vehicle, vec3 frontoffSets, RaycastHit& hit) {
  const vec3 direction = vehicle.forward() * kReach;
  const vec3 origin = vehicle.position() + frontoffSets;
  hit = RaycastHit{};
  if (!Physics::raycast(origin, glm::normalize(direction), hit, kReach)) return nullptr;
  GameObject* object = hit.gameObject();
  // Just the nearest hit is tested, so another object in front hides a bundle.
  return object && object->tag == "pizza3" ? object : nullptr;
}

void carry(GameObject& bundle, GameObject& carryPoint) {
  bundle.setParent(&carryPoint, true);
  auto& body = bundle.require<Rigidbody>();
  // A kinematic body follows its parent.
  body.setUseGravity(false);
  body.setKinematic(true);
}

}  // namespace mw::fork
