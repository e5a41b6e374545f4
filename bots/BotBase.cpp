/*
 * Runs the part of a level bot that is the same for every level: each frame looks for the win,
 * then gets past the mission panel, and only then calls play. The clock starts at the first frame,
 * so time spent on the panel counts towards the win. Registered bots wait in a static list until
 * installAll passes them to registerLevelBot.
 */
#include "bots/BotBase.h"

#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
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
  // Tested before the panel and play, so the winning frame sends nothing but the releases from
  // letGo.
  if (successShown(rt)) {
    won_ = true;
    winTime_ = w.time().time - startTime_;
    winFrames_ = w.time().frameCount - startFrame_;
    letGo(rt);
    return;
  }
  if (stillBriefing(rt)) return;
  play(rt);
}

void BotBase::letGo(Runtime& rt) {
  const Input* in = rt.world().system<Input>();
  if (!in) return;
  // Asks the engine what is down instead of keeping a record, so it also lifts keys that a
  // subclass pressed by other means.
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    if (!in->key(static_cast<Key>(k))) continue;
    InputEvent up{InputEvent::Kind::KeyUp};
    up.key = static_cast<Key>(k);
    rt.pushInput(up);
  }
  if (in->mouseButton(0)) {
    InputEvent up{InputEvent::Kind::MouseUp};
    up.position = in->mousePosition();
    rt.pushInput(up);
  }
  for (const Touch& t : in->touches()) {
    InputEvent up{InputEvent::Kind::TouchEnded};
    up.finger = t.fingerId;
    up.position = t.position;
    rt.pushInput(up);
  }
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
  // The counter starts at 0, so the first frame with the panel up presses at once.
  if (--startRetry_ <= 0) {
    rt.press("Mission/MD/LSB");
    startRetry_ = 30;
  }
  return true;
}

namespace {
// Built on first use, so a registrar in another source file can add to it during static
// initialisation, whatever order the files start in.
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
