#include "tasks/earthworks/wetSand.h"

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/renderers.h"
#include "levelflow/TaskKit.h"

namespace mw {

void wetSand::describe(ClassBuilder<wetSand>& c) {
  c.field("concrete", &wetSand::concrete)
      .field("selectedPatch", &wetSand::selectedPatch)
      .routine("sandWeter", &wetSand::sandWeter)
      .routine("levelComplete", &wetSand::levelComplete);
}

void wetSand::start() { task::setProgress(0); }

void wetSand::update() {
  if (task::progress() >= kDone) {
    task::setProgress(kDone);
    startRoutine("levelComplete");
  }
}

void wetSand::onParticleCollision(GameObject& other) {
  if (other.tag != "rod") return;
  selectedPatch = &other;
  task::addProgress(kProgressPerPatch);
  // The collider goes first: a patch whose dry look is missing still counts only once.
  other.require<MeshCollider>().setEnabled(false);
  other.requireChild(0).require<MeshRenderer>().setEnabled(false);
  other.require<MeshRenderer>().setEnabled(true);
  if (world().scenes().activeIndex() == kConcreteLevel) {
    Transform& t = concrete->transform();
    vec3 s = t.localScale();
    t.setLocalScale({s.x, s.y - kConcreteDrop, s.z});
  }
  startRoutine("sandWeter");
  log("its working....");
}

Routine wetSand::sandWeter() {
  co_await wait(0.5f);
  selectedPatch.require<MeshRenderer>().setEnabled(true);
}

Routine wetSand::levelComplete() {
  // Frozen before the wait, so the tanker stands still under the dialog.
  task::freeze(gameObject().requireInParent<Rigidbody>());
  co_await wait(1);
  task::showSuccess();
}

}  // namespace mw
