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
  // A plain frame-by-frame poll: a condition that captures the operation would put a
  // shared_ptr into the awaiter temporary, which this compiler destroys twice.
  while (!asych->isDone) co_await nextFrame();
}

void loadingbar::update() {
  if (imageComp->fillAmount == 1) imageComp->fillAmount = 0;
  else imageComp->fillAmount = asych ? asych->progress : 0;
}

}  // namespace mw
