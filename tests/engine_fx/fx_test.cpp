// Particles that hit colliders, and keyframed animation clips.
#include "engine/fx/classes.h"
#include "engine/core/class_registry.h"
#include "tests/support/physics_test.h"

namespace mw::test {
namespace {

// Switches off every collider its emitter's particles hit.
class Remover : public Component {
  MW_CLASS(Remover)
 public:
  // It has no work of its own per frame and acts only when a particle hits.
  bool wantsFrameCalls() const override { return false; }
  int hits = 0;
  // Expects the struck object to have a BoxCollider, which is used unchecked. Switching it off
  // inside the callback affects the particles still to be handled in the same step.
  void onParticleCollision(GameObject& o) override {
    ++hits;
    o.getComponent<BoxCollider>()->setEnabled(false);
  }
};

class ParticleTest : public PhysicsTest {
 protected:
  GameObject* emitterObject = nullptr;
  ParticleSystem* emitter = nullptr;
  Probe* probe = nullptr;

  // A narrow stream without gravity, moving at 10 units a second, with 100 particles emitted each
  // second. The probe sits on the emitter's own object, because that is where hits are reported.
  void SetUp() override {
    installFx(world);
    emitterObject = make("Nozzle", vec3(0, 0, 0));  // points along +Z
    emitter = emitterObject->addComponent<ParticleSystem>();
    emitter->gravity = 0;
    emitter->spread = 5;
    emitter->startSpeed = 10;
    emitter->emissionRate = 100;
    emitter->play();
    probe = emitterObject->addComponent<Probe>();
  }
};

TEST_F(ParticleTest, ParticlesHitAColliderAndReportTheHitObjectOncePerStep) {
  // The wall's near face is at 4 - 0.5 = 3.5, so the first particles arrive after about 0.35 s and
  // leave well over half a second for hits.
  GameObject* wall = box("Mud", vec3(0, 0, 4), vec3(10, 10, 1));
  seconds(1);
  EXPECT_GT(probe->count("particle Mud"), 10);
  // At most one call per hit object per step, though two particles are emitted per step.
  EXPECT_LE(probe->count("particle Mud"), static_cast<int>(physics.steps()));
  for (auto& p : emitter->particles()) EXPECT_LT(p.position.z, 3.5f);  // those that hit died
  wall->getComponent<BoxCollider>()->setEnabled(false);
  // Clears the hits counted so far; with the wall's collider off, the stream must pass through
  // without a single new event.
  probe->events.clear();
  seconds(0.5f);
  EXPECT_TRUE(probe->events.empty());
}

// Two particles are emitted per step, so several can reach a box together. The first hit disables
// it, and the rest must see that at once and fly on to the far box, which gives exactly one hit
// for each box.
TEST_F(ParticleTest, ColliderDisabledInTheHandlerTakesNoFurtherHits) {
  auto* remover = emitterObject->addComponent<Remover>();
  box("Near", vec3(0, 0, 3), vec3(10, 10, 0.5f));
  box("Far", vec3(0, 0, 6), vec3(10, 10, 0.5f));
  seconds(2);
  EXPECT_EQ(remover->hits, 2);
  EXPECT_EQ(probe->events, (std::vector<std::string>{"particle Near", "particle Far"}));
}

TEST_F(ParticleTest, ParticlesStartAnywhereInTheEmittersShapeBox) {
  // With no spread the particles fly straight along the turned object's forward axis, world X, so
  // their z still shows where on the bar they started.
  emitter->spread = 0;
  emitter->shapeSize = {4, 0, 0};
  emitterObject->transform().setEulerAngles({0, 90, 0});  // the bar turns with its object: along world Z
  seconds(0.05f);
  ASSERT_GT(emitter->liveParticles(), 2u);
  // Starts with the range inside out, so the first particle sets both ends. The bar is 4 long and
  // centred, so z stays within 2 either way.
  float lo = 1e9f, hi = -1e9f;
  for (auto& p : emitter->particles()) {
    EXPECT_NEAR(p.position.y, 0, 1e-4f);
    lo = std::min(lo, p.position.z);
    hi = std::max(hi, p.position.z);
    EXPECT_LE(std::abs(p.position.z), 2.0f);
  }
  EXPECT_GT(hi - lo, 1.0f) << "spread along the bar";
}

TEST_F(ParticleTest, ABurstLeavesEachTimeTheEmitterIsSwitchedOn) {
  // With no steady emission, every particle counted here comes from a burst.
  emitter->emissionRate = 0;
  emitter->burst = 12;
  emitterObject->setActive(false);
  emitterObject->setActive(true);
  // Checked before any step: the burst is emitted by the activation itself. The second activation
  // gives 12 again and not 24, because switching off removed the old ones.
  EXPECT_EQ(emitter->liveParticles(), 12u);
  seconds(0.2f);
  EXPECT_EQ(emitter->liveParticles(), 12u) << "nothing more until it is switched on again";
  emitterObject->setActive(false);
  emitterObject->setActive(true);
  EXPECT_EQ(emitter->liveParticles(), 12u) << "switching off cleared the old ones";
}

TEST_F(ParticleTest, StartColourCapLifetimeAndStop) {
  emitter->maxParticles = 10;
  emitter->lifetime = 0.5f;
  emitter->startColor = {1, 0, 0, 1};
  // 0.3 s at 100 a second would give about 30 particles; the cap holds them at 10.
  seconds(0.3f);
  EXPECT_EQ(emitter->liveParticles(), 10u);
  // A particle keeps the colour it was emitted with. The cap was filled by red ones, so blue ones
  // can appear only as those reach the end of their 0.5 s.
  emitter->startColor = {0, 0, 1, 1};
  seconds(0.5f);  // the red ones have died; new ones are blue
  ASSERT_GT(emitter->liveParticles(), 0u);
  for (auto& p : emitter->particles()) EXPECT_EQ(p.color, vec4(0, 0, 1, 1));
  emitter->stop();
  // Stopping ends emission but lets live particles finish, so the wait is longer than one
  // lifetime.
  seconds(0.6f);
  EXPECT_EQ(emitter->liveParticles(), 0u);
  emitter->play();
  // Although play was just called, an inactive emitter must emit nothing.
  emitterObject->setActive(false);
  seconds(0.2f);
  EXPECT_EQ(emitter->liveParticles(), 0u);
}

TEST_F(ParticleTest, GravityBendsTheStreamDown) {
  emitter->gravity = 1;
  emitter->spread = 0;
  // The floor's top is at -2 + 0.5 = -1.5 and the stream leaves level at y = 0, so only falling
  // particles can touch it.
  box("Floor", vec3(0, -2, 0), vec3(40, 1, 40));
  seconds(1);
  EXPECT_GT(probe->count("particle Floor"), 0);
}

class AnimationTest : public PhysicsTest {};

TEST_F(AnimationTest, ClipFromSceneDataMovesAChildAndReportsItsLength) {
  registerFxClasses();
  GameObject* root = make("Worker", vec3(0));
  // The inner make runs first, giving Worker, Body, Arm. The clips name the arm by its path below
  // the animated object, \"Body/Arm\".
  GameObject* arm = make("Arm", vec3(0), make("Body", vec3(0), root));
  auto* anim = root->addComponent<Animation>();
  const ClassInfo* info = ClassRegistry::instance().find("Animation");
  // Fatal, since the next line uses the pointer.
  ASSERT_NE(info, nullptr);
  ASSERT_NE(info->field("clips"), nullptr);
  anim->clips.push_back({"walk", 2, false, {{"Body/Arm", {{0, vec3(0), vec3(0), vec3(1), true, true, false},
                                                        {2, vec3(0, 4, 0), vec3(0, 90, 0), vec3(1), true, true, false}}}}});
  anim->clips.push_back({"idle", 1, true, {{"Body/Arm", {{0, vec3(1, 0, 0), vec3(0), vec3(1), true, false, false}}}}});
  EXPECT_FLOAT_EQ(anim->clipLength("walk"), 2.0f);
  EXPECT_FLOAT_EQ(anim->clipLength("none"), 0.0f);
  anim->play("walk");
  // Four steps are 1 s, half of the 2 s clip, so the arm is halfway between its keys: y = 2 and a
  // turn of 45 degrees.
  for (int i = 0; i < 4; ++i) world.step(0.25f);
  EXPECT_TRUE(anim->isPlaying("walk"));
  EXPECT_NEAR(arm->transform().localPosition().y, 2.0f, 1e-3f);
  EXPECT_NEAR(arm->transform().localEulerAngles().y, 45.0f, 0.01f);
  // Now 2.5 s in, past the end of a clip that does not loop: it stops, but the pose stays.
  for (int i = 0; i < 6; ++i) world.step(0.25f);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_NEAR(arm->transform().localPosition().y, 4.0f, 1e-3f);  // holds the last key
  anim->crossFade("idle");
  // Only part of the fade has passed, so x lies between the walk's 0 and the idle's 1. One more
  // second completes it.
  world.step(0.15f);
  EXPECT_TRUE(anim->isPlaying("idle"));
  float mid = arm->transform().localPosition().x;
  EXPECT_GT(mid, 0.1f);
  EXPECT_LT(mid, 0.9f);
  for (int i = 0; i < 10; ++i) world.step(0.1f);
  EXPECT_NEAR(arm->transform().localPosition().x, 1.0f, 1e-3f);
  EXPECT_TRUE(anim->isPlaying("idle"));  // looping
  anim->stop();
  EXPECT_FALSE(anim->isPlaying());
}

}  // namespace
}  // namespace mw::test
