#include "tasks/earthworks/smoothConcrete.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "levelflow/TaskKit.h"

namespace mw {

void smoothConcrete::describe(ClassBuilder<smoothConcrete>& c) {
  c.field("frontoffSets", &smoothConcrete::frontoffSets)
      .customField("newMaterial", [](smoothConcrete& s, FieldReader& r) { return readMaterial(r, s.newMaterial); })
      .field("selectedPatch", &smoothConcrete::selectedPatch)
      .routine("levelComplete", &smoothConcrete::levelComplete)
      .mustBeActiveAtLoad("it resets the level's progress when it starts");
}

void smoothConcrete::start() { task::setProgress(0); }

void smoothConcrete::update() {
  // Checked before the ray, so 100 comes the frame after the last patch counts.
  if (task::progress() > kCompleteAbove) {
    task::setProgress(100);
    startRoutine("levelComplete");
  }

  vec3 direction = transform().forward() * kRayLength;
  vec3 origin = transform().position() + frontoffSets;
  hit = RaycastHit{};
  if (!Physics::raycast(origin, glm::normalize(direction), hit, kRayLength)) return;
  GameObject& patch = *hit.gameObject();
  if (patch.tag != "rod") return;

  log("it is working....");
  selectedPatch = &patch;
  patch.require<BoxCollider>().setEnabled(false);
  startRoutine(changeMaterial(selectedPatch), "changeMaterial");
  // Counted before its marker goes: a patch that lacks its marker still counts, once.
  task::addProgress(kProgressPerPatch);
  patch.requireChild(0).setActive(false);
}

Routine smoothConcrete::changeMaterial(Ref<GameObject> patch) {
  co_await wait(0.5f);
  patch.require<MeshRenderer>().material = newMaterial;
}

Routine smoothConcrete::levelComplete() {
  co_await wait(1);
  task::freeze(gameObject());
  task::showSuccess();
}

}  // namespace mw
