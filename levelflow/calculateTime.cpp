/*
 * Seeds a timer from the game clock at start, logs it each frame, and adds one more frame's delta
 * when a trigger contact with an object named desCube begins.
 */
#include "levelflow/calculateTime.h"

#include "engine/core/log.h"
#include "engine/core/value.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace mw {

void calculateTime::describe(ClassBuilder<calculateTime>& c) { c.field("timer", &calculateTime::timer); }

void calculateTime::start() { timer = static_cast<float>(gameTime().time); }

void calculateTime::update() {
  vec3 at = transform().position();
  // Exact comparison; z plays no part.
  if (at.x == 0 && at.y == 0) timer += gameTime().deltaTime;
  log("time = " + formatFloat(timer));
}

void calculateTime::onTriggerEnter(Collider& other) {
  if (other.gameObject().name != "desCube") return;
  log("Yes.....");
  timer += gameTime().deltaTime;
}

}  // namespace mw
