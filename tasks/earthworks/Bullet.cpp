/*
 * Notes the real time at start, then each frame either destroys the bullet once its lifetime has
 * passed or moves it along its own Z axis.
 */
#include "tasks/earthworks/Bullet.h"

#include "engine/core/world.h"

namespace mw {

void Bullet::describe(ClassBuilder<Bullet>& c) { c.field("startTime", &Bullet::startTime); }

void Bullet::start() { startTime = static_cast<float>(gameTime().realtimeSinceStartup); }

void Bullet::update() {
  if (static_cast<float>(gameTime().realtimeSinceStartup) - startTime >= kLifetime) {
    world().destroy(&gameObject());
    return;
  }
  transform().translate(vec3(0, 0, kSpeed * gameTime().deltaTime), Space::Self);
}

}  // namespace mw
