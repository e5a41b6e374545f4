// Fixed physics steps with 200 boxes, a vehicle and 500 particles; ray casts among 1,000 colliders.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/physics.h"

namespace {
using namespace mw;

// Makes a box collider with no Rigidbody. Callers that want a moving body add one themselves, as
// the crates and the car do.
GameObject* boxObject(World& w, const char* name, vec3 pos, vec3 size) {
  GameObject* o = w.createObject(name);
  o->transform().setLocalPosition(pos);
  o->addComponent<BoxCollider>()->size = size;
  return o;
}

std::unique_ptr<World> busyWorld() {
  auto w = std::make_unique<World>();
  installPhysics(*w);
  installFx(*w);
  boxObject(*w, "Ground", {0, -0.5f, 0}, {400, 1, 400});
  for (int i = 0; i < 200; ++i) {
    // The crates form four layers of 10 by 5. Crate 57, for example, has x = 7 * 1.5 - 7 = 3.5, z
    // = 0 * 1.5 - 3 + 20 = 17 and height 1 + 1 * 1.2 = 2.2. The layers are 1.2 apart and the
    // crates 1 high, so they start with a gap and fall.
    float x = static_cast<float>(i % 10) * 1.5f - 7, z = static_cast<float>((i / 10) % 5) * 1.5f - 3;
    GameObject* b = boxObject(*w, "Crate", {x, 1 + static_cast<float>(i / 50) * 1.2f, z + 20}, vec3(1));
    b->transform().setLocalEulerAngles({0, static_cast<float>(i * 7), 0});
    b->addComponent<Rigidbody>();
  }
  GameObject* car = boxObject(*w, "Car", {0, 1.2f, -20}, {2, 0.6f, 4});
  car->addComponent<Rigidbody>()->mass = 1000;
  for (vec3 p : {vec3(-0.9f, -0.3f, 1.4f), vec3(0.9f, -0.3f, 1.4f), vec3(-0.9f, -0.3f, -1.4f), vec3(0.9f, -0.3f, -1.4f)}) {
    GameObject* wheel = w->createObject("Wheel", car);
    wheel->transform().setLocalPosition(p);
    auto* wc = wheel->addComponent<WheelCollider>();
    wc->radius = 0.4f;
    wc->motorTorque = 300;
    // Only the two wheels with positive z steer, while all four are driven, so the car moves in a
    // curve.
    wc->steerAngle = p.z > 0 ? 15.0f : 0.0f;
  }
  GameObject* nozzle = w->createObject("Nozzle");
  nozzle->transform().setLocalPosition({30, 1, 0});
  nozzle->transform().setLocalEulerAngles({-60, 0, 0});
  auto* ps = nozzle->addComponent<ParticleSystem>();
  // At 5000 a second the 500 particles are there after about 0.1 s, or 5 steps of 0.02. A lifetime
  // of 100 s outlasts the 6 s that a world is used, so the count then stays full.
  ps->maxParticles = 500;
  ps->emissionRate = 5000;
  ps->lifetime = 100;
  ps->startSpeed = 4;
  ps->gravity = 0.05f;
  ps->spread = 30;
  ps->play();
  return w;
}

void BM_PhysicsStep200Boxes1Vehicle500Particles(benchmark::State& state) {
  std::unique_ptr<World> w;
  int stepsInWorld = 0;
  for (auto _ : state) {
    if (!w || stepsInWorld == 300) {  // drop the boxes again so they stay busy
      state.PauseTiming();
      // The old world is destroyed before the new one is built, so two never exist at once.
      w.reset();
      w = busyWorld();
      stepsInWorld = 0;
      state.ResumeTiming();
    }
    w->step(0.02f);
    ++stepsInWorld;
  }
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhysicsStep200Boxes1Vehicle500Particles)->Unit(benchmark::kMillisecond);

void BM_Raycast1000Colliders(benchmark::State& state) {
  World w;
  PhysicsWorld& physics = installPhysics(w);
  for (int i = 0; i < 1000; ++i) {
    // A grid 32 wide with spacing 3: block 100 stands at x = 4 * 3 = 12 and z = 3 * 3 = 9. Both
    // axes end at 93.
    float x = static_cast<float>(i % 32) * 3, z = static_cast<float>(i / 32) * 3;
    GameObject* o = boxObject(w, "Block", {x, static_cast<float>((i * 37) % 11), z}, vec3(2, 1 + static_cast<float>(i % 3), 2));
    // One block in four, 250 in all, is a trigger, so the rays meet both kinds of collider.
    if (i % 4 == 0) o->getComponent<BoxCollider>()->isTrigger = true;
  }
  w.step(0.02f);
  unsigned seed = 12345;
  long hits = 0;
  for (auto _ : state) {
    // Unsigned arithmetic wraps by definition, and the seed is fixed, so each run casts the same
    // sequence of rays. The modulus keeps starting points between 0 and 95.99, over the grid, and
    // y = 50 is above the tallest block.
    seed = seed * 1664525u + 1013904223u;
    float x = static_cast<float>(seed % 9600) / 100.0f, z = static_cast<float>((seed >> 12) % 9600) / 100.0f;
    RaycastHit hit;
    hits += physics.raycast({x, 50, z}, {0.1f, -1, 0.05f}, hit);
  }
  benchmark::DoNotOptimize(hits);
  state.counters["rays/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Raycast1000Colliders);

}  // namespace

BENCHMARK_MAIN();
