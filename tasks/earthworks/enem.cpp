#include "tasks/earthworks/enem.h"

#include "engine/core/world.h"

namespace mw {

void enem::describe(ClassBuilder<enem>& c) { c.field("Target", &enem::Target); }

void enem::update() {
  GameObject* target = Target.get();
  if (!target) return;
  transform().setPosition(
      Transform::moveTowards(transform().position(), target->transform().position(), gameTime().deltaTime));
}

}  // namespace mw
