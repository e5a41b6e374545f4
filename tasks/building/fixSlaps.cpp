/*
 * Lays slabs from a ray cast straight down each frame: an object tagged "slap" gets its mesh
 * shown, adds one to the progress and takes a little off the carried stack. The task progress
 * doubles as the slab counter up to 92, then is set to 100.
 */
#include "tasks/building/fixSlaps.h"

#include "engine/core/log.h"
#include "engine/render/renderers.h"
#include "levelflow/TaskKit.h"

namespace mw {

void fixSlaps::describe(ClassBuilder<fixSlaps>& c) {
  c.field("frontoffSets", &fixSlaps::frontoffSets)
      .field("craftMachine", &fixSlaps::craftMachine, Field::Required)
      .field("slapsBundle", &fixSlaps::slapsBundle, Field::Required)
      .routine("levelComplete", &fixSlaps::levelComplete)
      .mustBeActiveAtLoad("it resets the level's progress when it starts");
}

void fixSlaps::start() { task::setProgress(0); }

void fixSlaps::update() {
  if (task::progress() >= kSlabsToLay) {
    task::setProgress(100);
    task::freeze(craftMachine);
    startRoutine("levelComplete");
  }

  const vec3 down = -transform().up() * kRayLength;
  const vec3 origin = transform().position() + frontoffSets;
  hit = RaycastHit{};
  if (!Physics::raycast(origin, glm::normalize(down), hit, kRayLength)) return;
  GameObject& slab = *hit.gameObject();
  if (slab.tag != "slap") return;

  log("it is working....");
  // Without its collider the slab no longer stops the ray, so the next frames do not count it
  // again.
  slab.require<BoxCollider>().setEnabled(false);
  slab.require<MeshRenderer>().setEnabled(true);
  Transform& t = slab.transform();
  const vec3 p = t.localPosition();
  t.setLocalPosition({p.x, 0, p.z});
  task::addProgress(1);
  Transform& stack = slapsBundle->transform();
  const vec3 s = stack.localScale();
  // 92 slabs take 92 * 0.005 = 0.46 off the stack's local Y scale.
  stack.setLocalScale({s.x, s.y - kStackPerSlab, s.z});
}

Routine fixSlaps::levelComplete() {
  co_await wait(1);
  task::showSuccess();
}

}  // namespace mw
