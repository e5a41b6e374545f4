#include "tasks/earthworks/smoothSand.h"

#include <string>

#include "engine/core/world.h"
#include "levelflow/TaskKit.h"

namespace mw {

namespace {
std::string numbered(const char* stem, int n) { return stem + std::to_string(n); }
}  // namespace

void smoothSand::describe(ClassBuilder<smoothSand>& c) {
  c.numberedFields("sand", &smoothSand::sand)
      .numberedFields("indi", &smoothSand::indi)
      .numberedFields("patch", &smoothSand::patch)
      .numberedRoutines("hideIndi", kPatches, &smoothSand::hideIndi)
      .field("frontoffSets", &smoothSand::frontoffSets)
      .routine("levelComplete", &smoothSand::levelComplete)
      .mustBeActiveAtLoad("it resets the level's progress when it starts");
}

float smoothSand::flatteningStep(int n) { return n == 16 ? 0.01f : 0.1f; }

void smoothSand::start() {
  task::setProgress(0);
  check.fill(true);
}

void smoothSand::update() {
  // Checked before the patches, so 100 comes the frame after the last patch counts.
  if (task::progress() > 83) {
    task::setProgress(100);
    startRoutine("levelComplete");
  }

  for (int n = 1; n <= kPatches; ++n) {
    GameObject* mound = sand[static_cast<std::size_t>(n - 1)].get();
    if (mound && static_cast<double>(mound->transform().localScale().y) <= kLevelled)
      startRoutine(numbered("hideIndi", n));
  }

  vec3 direction = transform().forward() * kRayLength;
  vec3 origin = transform().position() + frontoffSets;
  hit = RaycastHit{};
  if (!Physics::raycast(origin, glm::normalize(direction), hit, kRayLength)) return;

  const std::string& name = hit.gameObject()->name;
  for (int n = 1; n <= kPatches; ++n) {
    std::string mud = numbered("mud", n);
    if (name != mud) continue;
    Transform& mound = world().requireNamed(mud).transform();
    vec3 s = mound.localScale();
    s.y -= flatteningStep(n);
    mound.setLocalScale(s);
    break;
  }
}

Routine smoothSand::hideIndi(int n) {
  auto i = static_cast<std::size_t>(n - 1);
  co_await wait(0);
  sand[i]->setActive(false);
  indi[i]->setActive(false);
  patch[i]->setActive(true);
  if (check[i]) {
    check[i] = false;
    task::addProgress(3);
  }
}

Routine smoothSand::levelComplete() {
  co_await wait(1);
  task::freeze(gameObject());
  task::showSuccess();
}

}  // namespace mw
