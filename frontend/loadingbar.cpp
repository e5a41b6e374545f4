#include "frontend/loadingbar.h"

#include "engine/core/world.h"
#include "frontend/LevelSelection1.h"

namespace mw {

void loadingbar::describe(ClassBuilder<loadingbar>& c) { c.routine("loadLevel", &loadingbar::loadLevel); }

void loadingbar::start() { startRoutine(loadLevel(), "loadLevel"); }

Routine loadingbar::loadLevel() {
  // Refused (no operation) when the name is not a scene: the bar then stays at 0.
  asych = world().scenes().loadSceneAsync("level" + std::to_string(LevelSelection1::levelNum));
  rectComponent = gameObject().getComponent<RectTransform>();
  imageComp = gameObject().getComponent<Image>();
  imageComp->fillAmount = 0;
  if (!asych) co_return;
  std::shared_ptr<AsyncLoad> op = asych;
  co_await waitUntil([op] { return op->isDone; });
}

void loadingbar::update() {
  if (imageComp->fillAmount == 1) imageComp->fillAmount = 0;
  else imageComp->fillAmount = asych ? asych->progress : 0;
}

}  // namespace mw
