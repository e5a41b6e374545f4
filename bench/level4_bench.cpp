// Headless frame cost of the levelling level while its bot plays it.
#include <benchmark/benchmark.h>

#include "app/game_classes.h"
#include "engine/runtime/level_bot.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"

namespace {

void BM_Level4HeadlessFrame(benchmark::State& state) {
  mw::registerGameClasses();
  mw::resetLevelState();
  mw::Runtime rt;
  if (!rt.loadScene(4)) {
    state.SkipWithError(rt.lastError().c_str());
    return;
  }
  rt.setBot(mw::makeLevelBot("level4"));
  rt.stepFrames(120);  // settled and driving
  long long frames = 0;
  for (auto _ : state) {
    rt.step();
    ++frames;
    // Keep the measurement on a level in play, not on one won long ago.
    if (rt.bot() && rt.bot()->finished()) {
      state.PauseTiming();
      mw::resetLevelState();
      rt.loadScene(4);
      rt.setBot(mw::makeLevelBot("level4"));
      rt.stepFrames(120);
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(frames);
}
BENCHMARK(BM_Level4HeadlessFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
