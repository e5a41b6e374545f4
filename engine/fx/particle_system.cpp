/*
 * Emits particles and moves them in world space, once per physics step. FxSystem holds weak
 * references to the enabled emitters and calls simulate on each; onEnable and onDisable keep that
 * list current. Simulate adds new particles, ages and moves the old ones, and reports hits to the
 * components on the emitter's object. Those handlers may change the emitter or the list in
 * mid-step, so both loops work on copies.
 */
#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/fx/classes.h"
#include "engine/physics/physics.h"

namespace mw {
namespace {

// Simulates every playing emitter once per physics step, after the bodies have moved.
class FxSystem : public EngineSystem {
 public:
  SystemSlot slot() const override { return SystemSlot::Particles; }
  // Holds ParticleSystem components only, as the cast in fixedStep requires; installFx and
  // onEnable are the places that add to it.
  std::vector<std::weak_ptr<Component>> emitters;

  void fixedStep(World&, float dt) override {
    // A collision handler can enable or disable emitters, which edits `emitters`, so the loop
    // walks a copy. The lock keeps each emitter alive during its own step.
    auto list = emitters;
    for (auto& w : list)
      if (auto c = w.lock(); c && !c->isDestroyed()) static_cast<ParticleSystem*>(c.get())->simulate(dt);
    std::erase_if(emitters, [](auto& w) { return w.expired() || w.lock()->isDestroyed(); });
  }
  void remove(const Component* c) {
    std::erase_if(emitters, [c](auto& w) { return w.expired() || w.lock().get() == c; });
  }
};
}  // namespace

void installFx(World& world) {
  if (world.system<FxSystem>()) return;
  auto* fx = world.addSystem<FxSystem>();
  // Emitters enabled before the system existed found nothing to join in onEnable, so they are
  // gathered here. A second install returns above and adds none twice.
  for (auto& o : world.objects())
    if (!o->isDestroyed() && o->activeInHierarchy())
      for (auto& c : o->components())
        if (dynamic_cast<ParticleSystem*>(c.get()) && c->isActiveAndEnabled()) fx->emitters.push_back(c);
}

void ParticleSystem::describe(ClassBuilder<ParticleSystem>& c) {
  c.field("startColor", &ParticleSystem::startColor)
      .field("emissionRate", &ParticleSystem::emissionRate)
      .field("lifetime", &ParticleSystem::lifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("spread", &ParticleSystem::spread)
      .field("gravity", &ParticleSystem::gravity)
      .field("size", &ParticleSystem::size)
      .field("shapeSize", &ParticleSystem::shapeSize)
      .field("burst", &ParticleSystem::burst)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("collides", &ParticleSystem::collides)
      .method("Play", &ParticleSystem::play)
      .method("Stop", &ParticleSystem::stop);
}

void ParticleSystem::awake() {
  awoken_ = true;
  // Each emitter has its own sequence, the same on every run.
  rng_ = 0x2545F491u ^ static_cast<unsigned>(gameObject().order() * 2654435761u);
  if (playOnAwake) play();
}

void ParticleSystem::onEnable() {
  if (auto* fx = world().system<FxSystem>()) {
    // Removing first keeps the emitter listed once, as a second entry would simulate it twice per
    // step.
    fx->remove(this);
    fx->emitters.push_back(weak_from_this());
  }
  // The burst comes with each enabling and does not depend on playing_.
  emit(burst);
}

void ParticleSystem::onDisable() {
  if (auto* fx = world().system<FxSystem>()) fx->remove(this);
  particles_.clear();  // an inactive emitter shows nothing
}

void ParticleSystem::onDestroy() { onDisable(); }

void ParticleSystem::play() { playing_ = true; }
void ParticleSystem::stop() {
  playing_ = false;
  // Drops the unfinished fraction, so a later play starts counting from zero. Particles already
  // out live on.
  emitDebt_ = 0;
}

// A xorshift step: a state of zero would stay zero. The top 24 bits fit a float exactly, so the
// result runs from 0 up to, but not including, 1.
float ParticleSystem::random01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::spawn() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  // Uniform over the cone's cap around the forward axis.
  float cosMax = std::cos(std::clamp(spread, 0.0f, 180.0f) * kDeg2Rad);
  // Equal steps in the cosine cover equal areas of the sphere, which makes the directions even.
  // Spread 0 gives cosT = 1, straight ahead; 90 gives 0 to 1, a half sphere; 180 the whole sphere.
  float cosT = 1 - random01() * (1 - cosMax);
  // Rounding can push 1 - cosT * cosT slightly below zero, which sqrt would turn into NaN.
  float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
  float phi = random01() * 6.28318530718f;
  vec3 local(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
  Particle p;
  vec3 offset = shapeSize * vec3(random01() - 0.5f, random01() - 0.5f, random01() - 0.5f);
  // Stored in world space, so particles already out do not follow the emitter when it moves.
  p.position = transform().position() + transform().rotation() * offset;
  p.velocity = transform().rotation() * local * startSpeed;
  p.color = startColor;
  p.age = 0;
  particles_.push_back(p);
}

void ParticleSystem::emit(int count) {
  for (int i = 0; i < count; ++i) spawn();
}

void ParticleSystem::simulate(float dt) {
  if (!isActiveAndEnabled()) return;
  if (playing_) {
    // Carries fractions between steps: a rate of 30 at 0.02 s adds 0.6, so the first step emits
    // none and the second reaches 1.2, emits one and keeps 0.2. The debt is paid even if spawn
    // refuses at maxParticles, so no backlog builds up.
    emitDebt_ += std::max(0.0f, emissionRate) * dt;
    while (emitDebt_ >= 1) {
      emitDebt_ -= 1;
      spawn();
    }
  }
  PhysicsWorld* physics = collides ? world().system<PhysicsWorld>() : nullptr;
  vec3 g = (physics ? physics->gravity() : vec3(0, -9.81f, 0)) * gravity;
  std::vector<const GameObject*> reported;  // one call per hit object per step

  // Handlers may emit, stop or deactivate the emitter: new particles join after the old.
  std::vector<Particle> current = std::move(particles_);
  // A moved-from vector has no promised contents, so it is cleared before handlers add to it.
  particles_.clear();
  std::vector<Particle> survivors;
  survivors.reserve(current.size());
  for (std::size_t i = 0; i < current.size(); ++i) {
    Particle p = current[i];
    p.age += dt;
    if (p.age >= lifetime) continue;
    p.velocity += g * dt;
    vec3 step = p.velocity * dt;
    float len = glm::length(step);
    RaycastHit hit;
    // The ray covers the whole step, so a fast particle cannot jump over a thin collider. A zero
    // step has no direction to cast along.
    if (physics && len > 0 && physics->raycast(p.position, step, hit, len, kAllLayers, QueryTriggers::Ignore)) {
      GameObject* other = hit.gameObject();
      if (std::find(reported.begin(), reported.end(), other) == reported.end()) {
        reported.push_back(other);
        // A copy, so a handler may add or remove components during the loop. One that an earlier
        // handler destroyed or disabled is skipped below.
        auto comps = gameObject().components();
        for (auto& c : comps) {
          if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
          world().guarded(*c, "onParticleCollision", [&] { c->onParticleCollision(*other); });
        }
        if (!isActiveAndEnabled()) break;  // the handler switched the emitter off
      }
      continue;  // the particle dies on the hit
    }
    p.position += step;
    survivors.push_back(p);
  }
  // onDisable could only clear particles_, not the local lists, so the survivors are discarded
  // here instead of being put back.
  if (!isActiveAndEnabled()) {
    particles_.clear();
    return;
  }
  survivors.insert(survivors.end(), particles_.begin(), particles_.end());
  particles_ = std::move(survivors);
}

void registerFxClasses() {
  auto& r = ClassRegistry::instance();
  r.add<ParticleSystem>();
  r.add<Animation>();
}

}  // namespace mw
