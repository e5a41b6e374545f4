#include "bench/table/level_load.h"

#include "app/game_classes.h"
#include "bench/table/measure.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/runtime/level_bot.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"

namespace bench {

LevelFigures levelFrames(int buildIndex, int frames) {
  mw::registerGameClasses();
  mw::resetLevelState();
  LevelFigures f;
  mw::Runtime rt;
  const double loadStart = threadSeconds();
  if (!rt.loadScene(buildIndex)) {
    f.error = rt.lastError();
    return f;
  }
  rt.step();
  f.loadMs = (threadSeconds() - loadStart) * 1000;
  f.loaded = true;
  std::string name = rt.world().scenes().activeName();
  if (auto bot = mw::makeLevelBot(name)) {
    rt.setBot(std::move(bot));
    f.bot = true;
  }
  rt.stepFrames(59);
  double start = threadSeconds();
  int n = 0;
  for (; n < frames; ++n) {
    if (rt.bot() && rt.bot()->finished()) break;
    rt.step();
  }
  f.frames = n;
  f.frameMs = n > 0 ? (threadSeconds() - start) * 1000 / n : 0;
  return f;
}

}  // namespace bench
