#include "bots/BotBase.h"

#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/runtime/runtime.h"
#include "levelflow/GameDialogs.h"

namespace mw {

void BotBase::frame(Runtime& rt) {
  World& w = rt.world();
  if (startTime_ < 0) {
    startTime_ = w.time().time;
    startFrame_ = w.time().frameCount;
  }
  if (won_) return;
  if (successShown(rt)) {
    won_ = true;
    winTime_ = w.time().time - startTime_;
    winFrames_ = w.time().frameCount - startFrame_;
    return;
  }
  if (stillBriefing(rt)) return;
  play(rt);
}

GameObject* BotBase::find(Runtime& rt, std::string_view path) { return lookup_.path(rt.world(), path); }

GameObject* BotBase::findActive(Runtime& rt, std::string_view name) { return lookup_.active(rt.world(), name); }

double BotBase::elapsed(Runtime& rt) const { return rt.world().time().time - startTime_; }

bool BotBase::successShown(Runtime& rt) {
  GameObject* camera = lookup_.tagged(rt.world(), "MainCamera");
  auto* dialogs = camera ? camera->getComponent<GameDialogs>() : nullptr;
  return dialogs && dialogs->success && dialogs->success->activeSelf();
}

bool BotBase::stillBriefing(Runtime& rt) {
  GameObject* panel = find(rt, "Mission/MD");
  if (!panel || !panel->activeInHierarchy()) return false;
  if (--startRetry_ <= 0) {
    rt.press("Mission/MD/LSB");
    startRetry_ = 30;
  }
  return true;
}

namespace {
std::vector<std::pair<std::string, LevelBotFactory>>& collected() {
  static std::vector<std::pair<std::string, LevelBotFactory>> bots;
  return bots;
}
}  // namespace

void BotRegistrations::add(std::string scene, LevelBotFactory factory) {
  collected().emplace_back(std::move(scene), std::move(factory));
}

void BotRegistrations::installAll() {
  for (auto& [scene, factory] : collected()) registerLevelBot(scene, factory);
}

}  // namespace mw
