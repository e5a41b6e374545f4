/*
 * Plays one level without a window and measures it in CPU time of the calling thread. The load and
 * first step are timed apart from the frames that follow. Without a bot, the end comes from a
 * static flag rather than the runtime.
 */
#include "bench/table/level_load.h"

#include "app/game_classes.h"
#include "bench/table/measure.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/runtime/level_bot.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"
#include "levelflow/TimeController.h"

namespace bench {

LevelFigures levelFrames(int buildIndex, int maxFrames) {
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
  auto done = [&] { return rt.bot() ? rt.bot()->finished() : mw::TimeController::isTimeOver; };
  double start = threadSeconds();
  int n = 0;
  for (; n < maxFrames && !done(); ++n) rt.step();
  // Asked again after the loop, so a win on the last allowed frame counts.
  f.finished = done();
  f.frames = n;
  f.frameMs = n > 0 ? (threadSeconds() - start) * 1000 / n : 0;
  return f;
}

}  // namespace bench
