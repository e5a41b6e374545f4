/*
 * Turns two slider values into the pose of a crane's rope, hook and arm, and fails the level when
 * water is touched. ropeAni() and armAni() set the pose outright from the current value, so
 * repeated calls do not add up. update() moves nothing and only logs.
 */
#include "tasks/building/craneAnimations.h"

#include "engine/core/log.h"
#include "engine/core/value.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "levelflow/TaskKit.h"

namespace mw {

void craneAnimations::describe(ClassBuilder<craneAnimations>& c) {
  c.field("slider", &craneAnimations::slider, Field::Required)
      .field("slider2", &craneAnimations::slider2, Field::Required)
      .field("rope", &craneAnimations::rope, Field::Required)
      .field("huk", &craneAnimations::huk, Field::Required)
      .field("arm", &craneAnimations::arm, Field::Required)
      .method("ropeAni", &craneAnimations::ropeAni)
      .method("armAni", &craneAnimations::armAni)
      .routine("levelFail", &craneAnimations::levelFail);
}

void craneAnimations::update() {
  float a = slider2->value();
  log("slider2z......" + formatFloat(a * -6.75f));
  log("slider2y......" + formatFloat(a * 2.05f));
}

void craneAnimations::onTriggerEnter(Collider& other) {
  // Started by name, so the string must match the one registered in describe().
  if (other.gameObject().tag == "water") startRoutine("levelFail");
}

// The hook hangs at the rope's end: at height 2 with no rope, one unit lower per unit of rope.
void craneAnimations::ropeAni() {
  // A value of 0.5 scales the rope to 0.5 and puts the hook at height 1.5.
  float r = slider->value();
  log("rope......" + formatFloat(r));
  Transform& t = rope->transform();
  vec3 s = t.localScale();
  t.setLocalScale({s.x, r, s.z});
  Transform& h = huk->transform();
  vec3 p = h.localPosition();
  h.setLocalPosition({p.x, 2 - r, p.z});
}

void craneAnimations::armAni() {
  float a = slider2->value();
  log("slider2......" + formatFloat(a));
  Transform& t = arm->transform();
  // At a = 0 the arm sits at y 0.288 and z 0; at 0.5 it is at y 1.088 and z -3.375.
  t.setLocalPosition({t.localPosition().x, (a + 0.18f) * 1.6f, a * -6.75f});
}

Routine craneAnimations::levelFail() {
  co_await wait(0.3f);
  task::freeze(gameObject());
  task::showFailure();
}

}  // namespace mw
