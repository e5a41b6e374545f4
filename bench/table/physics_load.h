#pragma once
// The physics world of the benchmark, built twice: through our physics layer and in plain
// Bullet. A ground box, 200 awake cubes in two layers, a vehicle driving in a circle, a field
// of static boxes (1,000 unless said) and, optionally, 1,000 fixed 8 m rays cast every step.
namespace bench {

struct PhysicsLoad {
  bool rays = true;
  int colliders = 1000;  // the static field
  int warmupSteps = 60;
  int steps = 600;
};

struct PhysicsFigures {
  double stepMs = 0;     // CPU time per step, rays included
  double raysPerSec = 0; // the rays alone
};

PhysicsFigures layerPhysics(const PhysicsLoad& load);
PhysicsFigures plainBulletPhysics(const PhysicsLoad& load);

/// Rays per second against a field of `colliders` static boxes and nothing else.
double layerRaysPerSec(int colliders);
double plainBulletRaysPerSec(int colliders);

}  // namespace bench
