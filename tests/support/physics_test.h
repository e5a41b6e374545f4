/*
 * Lets a test build its scene in code, advance it and read back the contacts. The fixture's
 * helpers each return the object or component they made, so a test can adjust it before stepping
 * the world by 0.02 s at a time. A Probe added to an object then holds its contact calls in the
 * order they came.
 */
#pragma once
// A tiny world with physics and particles, built in code and stepped at the fixed rate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/physics.h"

namespace mw::test {

/// Writes every contact call it gets as "<kind> <other object>".
class Probe : public Component {
  MW_CLASS(Probe)
 public:
  bool wantsFrameCalls() const override { return false; }
  std::vector<std::string> events;
  void onTriggerEnter(Collider& c) override { events.push_back("trigger enter " + c.gameObject().name); }
  void onTriggerExit(Collider& c) override { events.push_back("trigger exit " + c.gameObject().name); }
  void onCollisionEnter(Collision& c) override { events.push_back("collision enter " + c.gameObject->name); }
  void onCollisionExit(Collision& c) override { events.push_back("collision exit " + c.gameObject->name); }
  void onParticleCollision(GameObject& o) override { events.push_back("particle " + o.name); }
  void onControllerColliderHit(ControllerColliderHit& h) override { events.push_back("touch " + h.gameObject->name); }
  // Matches whole entries: "trigger enter" alone counts nothing, "trigger enter Ground" does.
  int count(const std::string& e) const {
    int n = 0;
    for (auto& x : events) n += x == e;
    return n;
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  World world;
  // Declared after the world, since members initialise in order and this one needs it built.
  PhysicsWorld& physics = installPhysics(world);

  GameObject* make(const std::string& name, vec3 pos, GameObject* parent = nullptr) {
    GameObject* o = world.createObject(name, parent);
    o->transform().setLocalPosition(pos);
    return o;
  }
  GameObject* box(const std::string& name, vec3 pos, vec3 size = vec3(1), GameObject* parent = nullptr) {
    GameObject* o = make(name, pos, parent);
    o->addComponent<BoxCollider>()->size = size;
    return o;
  }
  // The centre lies half the default height below zero, putting the top at y = 0; a height of 3
  // would raise it to 1.
  GameObject* ground(vec3 size = vec3(100, 1, 100)) { return box("Ground", vec3(0, -0.5f, 0), size); }
  Rigidbody* body(GameObject* o, float mass = 1) {
    auto* rb = o->addComponent<Rigidbody>();
    rb->mass = mass;
    return rb;
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) world.step(0.02f);
  }
  // Rounds to the nearest step, as the cast alone would drop a step when the division lands just
  // under a whole number: 1 s gives 50.5, cut to 50.
  void seconds(float s) { steps(static_cast<int>(s / 0.02f + 0.5f)); }
};

}  // namespace mw::test
