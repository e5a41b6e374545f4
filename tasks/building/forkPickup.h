#pragma once
// What both lifter classes do to pick up a bundle: a ray 8 m ahead of the forks finds it,
// and the carrying point takes it.
#include "engine/core/math.h"

namespace mw {

class GameObject;
class Transform;
struct RaycastHit;

namespace fork {

inline constexpr float kReach = 8;

/// The nearest thing ahead of `vehicle` within reach, from its position plus `frontoffSets`
/// (in world axes: the offset does not turn with the vehicle), if it is a bundle ("pizza3").
GameObject* bundleAhead(const Transform& vehicle, vec3 frontoffSets, RaycastHit& hit);

/// Hangs `bundle` on `carryPoint` where it is, its body held by the forks.
void carry(GameObject& bundle, GameObject& carryPoint);

}  // namespace fork
}  // namespace mw
