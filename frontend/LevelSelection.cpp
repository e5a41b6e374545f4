#include "frontend/LevelSelection.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/settings_store.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/renderers.h"
#include "levelflow/SettingsKeys.h"
#include "frontend/MenuInput.h"

namespace mw {

int normaliseLevelOpen() {
  SettingsStore& store = settings();
  const int stored = store.getInt(SettingsKeys::LevelOpen);
  log(std::to_string(stored));
  // Below 1 would open no button at all; a negative value can only come from a damaged store.
  // Worked out again on what is stored at the save, so a win that another copy of the game
  // saved meanwhile is not lowered to 1.
  if (stored < 1 || stored == 16)
    store.update([](SettingsEdit& values) {
      const int now = values.getInt(SettingsKeys::LevelOpen);
      if (now < 1) values.setInt(SettingsKeys::LevelOpen, 1);
      if (now == 16) values.setInt(SettingsKeys::LevelOpen, 15);
    });
  return store.getInt(SettingsKeys::LevelOpen);
}

void LevelSelection::describe(ClassBuilder<LevelSelection>& c) {
  c.field("levels", &LevelSelection::levels)
      .field("levelOpen", &LevelSelection::levelOpen)
      .field("backBtn", &LevelSelection::backBtn)
      .field("left", &LevelSelection::left)
      .field("rite", &LevelSelection::rite)
      .field("loading", &LevelSelection::loading)
      .field("bsound", &LevelSelection::bsound);
}

void LevelSelection::awake() {
  normaliseLevelOpen();
  levelOpen = 15;
}

void LevelSelection::start() {
  // A menu left from a paused level would otherwise stay frozen.
  world().setTimeScale(1);
  if (world().platform() == kPlatformAndroid) exitDialog.createExitDialog();
}

void LevelSelection::update() {
  if (backKeyReleased()) world().scenes().loadScene(world().scenes().activeIndex() - 2);

  const std::size_t open = std::min(levels.size(), static_cast<std::size_t>(std::max(levelOpen, 0)));
  for (std::size_t i = 0; i < open; ++i) {
    GameObject& button = requireAt(levels, i, "levels");
    if (auto* box = button.getComponent<BoxCollider>()) box->setEnabled(true);
    if (auto* lock = button.getComponent<SpriteRenderer>()) lock->setEnabled(false);
  }

  Ray ray;
  check = castPointerRay(ray, hit);
  if (!check || !Input::get().pointerPressed()) return;
  GameObject* pressed = hit.gameObject();
  playClick(gameObject(), bsound);
  if (pressed != backBtn.get() && pressed != left.get() && pressed != rite.get()) {
    // Only a scene of the build list may be opened by what the pointer lands on.
    if (world().scenes().exists(pressed->name)) {
      loading->setActive(true);
      world().scenes().loadScene(pressed->name);
    }
  }
  if (pressed == backBtn.get()) world().scenes().loadScene(world().scenes().activeIndex() - 1);
}

}  // namespace mw
