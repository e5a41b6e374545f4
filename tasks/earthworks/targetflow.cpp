#include "tasks/earthworks/targetflow.h"

namespace mw {

void targetflow::describe(ClassBuilder<targetflow>& c) { c.field("target", &targetflow::target); }

void targetflow::update() {
  GameObject* t = target.get();
  if (!t) return;
  vec3 to = t->transform().position();
  transform().setPosition({to.x, transform().position().y, to.z});
}

}  // namespace mw
