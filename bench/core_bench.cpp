// Per-frame cost of the engine core: behaviours with frame calls, waiting routines and
// tweens, 1,000 of each, separately and together.
#include <benchmark/benchmark.h>

#include "engine/core/class_registry.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"

namespace {

using namespace mw;

// The cheapest useful per-frame call: one multiply and one add. DoNotOptimize forces the result to
// be produced, so the compiler cannot drop the work being timed.
class Spinner : public Behaviour {
  MW_CLASS(Spinner)
 public:
  static void describe(ClassBuilder<Spinner>&) {}
  float angle = 0;
  void update() override {
    angle += 10 * world().time().deltaTime;
    benchmark::DoNotOptimize(angle);
  }
};

// Carries a routine that is nearly always waiting. frameCalls stays false, so the object asks for
// no per-frame call and the benchmark sees the cost of the wait alone. The endless loop keeps the
// routine alive should a wait run out.
class Sleeper : public Behaviour {
  MW_CLASS(Sleeper)
 public:
  static void describe(ClassBuilder<Sleeper>&) {}
  bool frameCalls = false;
  bool wantsFrameCalls() const override { return frameCalls; }
  Routine nap() {
    for (;;) co_await wait(1000);
  }
};

struct Load {
  int behaviours = 0;
  int routines = 0;
  int tweens = 0;
};

// Puts each load on objects of its own, so the three kinds share no object and can be measured
// apart or together.
void fill(World& w, const Load& load) {
  for (int i = 0; i < load.behaviours; ++i) w.createObject("b" + std::to_string(i))->addComponent<Spinner>();
  for (int i = 0; i < load.routines; ++i) {
    auto* s = w.createObject("r" + std::to_string(i))->addComponent<Sleeper>();
    s->startRoutine(s->nap(), "nap");
  }
  for (int i = 0; i < load.tweens; ++i) {
    GameObject* o = w.createObject("t" + std::to_string(i));
    // Ping-pong looping keeps the tween running for the whole benchmark; a one-way move would end
    // after its time of 1 and leave nothing to measure.
    startTween(*o, moveTo(vec3(0, 10, 0)).time(1).looping(Loop::PingPong).inLocalSpace());
  }
}

void frame(benchmark::State& state, Load load) {
  World w;
  fill(w, load);
  w.step(1.0f / 60);  // creation calls out of the way
  for (auto _ : state) w.step(1.0f / 60);
  // Gives a rate per item, so runs with 1,000 and 3,000 items can be compared. The empty world
  // counts zero items and shows only the fixed cost of a step.
  state.SetItemsProcessed(state.iterations() * (load.behaviours + load.routines + load.tweens));
}

BENCHMARK_CAPTURE(frame, empty_world, Load{0, 0, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frame, behaviours_1000, Load{1000, 0, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frame, waiting_routines_1000, Load{0, 1000, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frame, tweens_1000, Load{0, 0, 1000})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frame, all_three_1000_each, Load{1000, 1000, 1000})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
