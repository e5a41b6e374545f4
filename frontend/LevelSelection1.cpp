#include "frontend/LevelSelection1.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/settings_store.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "frontend/LevelSelection.h"
#include "frontend/MenuInput.h"
#include "levelflow/LevelWin.h"
#include "levelflow/SettingsKeys.h"

namespace mw {

// Static, so the choice is shared by all instances and does not vanish with the screen that made
// it.
int LevelSelection1::levelNum = 0;

void LevelSelection1::describe(ClassBuilder<LevelSelection1>& c) {
  c.classState(&LevelSelection1::levelNum, 0);
  c.field("levels", &LevelSelection1::levels)
      .field("levelOpen", &LevelSelection1::levelOpen)
      .field("backBtn", &LevelSelection1::backBtn)
      .field("left", &LevelSelection1::left)
      .field("rite", &LevelSelection1::rite)
      .field("loading", &LevelSelection1::loading)
      .field("lockicon", &LevelSelection1::lockicon)
      .field("bsound", &LevelSelection1::bsound)
      .field("hint", &LevelSelection1::hint)
      .field("lockedSprite", &LevelSelection1::lockedSprite)
      .method("button", &LevelSelection1::button)
      .method("backbuttton", &LevelSelection1::backbuttton);
}

void LevelSelection1::awake() {
  levelOpen = normaliseLevelOpen();
  log("levelOPn..... = " + std::to_string(levelOpen));
}

void LevelSelection1::start() {
  // A menu left from a paused level would otherwise stay frozen.
  world().setTimeScale(1);
  if (world().platform() == kPlatformAndroid) exitDialog.createExitDialog();
  showRecords();
  showLockedTiles();
}

// One picture for a locked tile rather than the tile with a see-through shade over it: the
// renderer fills its pixels once. The open ones keep theirs; none opens while this screen is up.
void LevelSelection1::showLockedTiles() {
  if (lockedSprite.empty()) return;
  for (std::size_t i = static_cast<std::size_t>(std::max(levelOpen, 0)); i < levels.size(); ++i)
    if (Image* image = levels[i] ? levels[i]->getComponent<Image>() : nullptr) image->sprite = lockedSprite;
}

std::string LevelSelection1::recordText(int stars, int bestSeconds) {
  if (stars <= 0) return "";
  return starsText(stars) + (bestSeconds > 0 ? "  " + clockText(bestSeconds) : std::string());
}

// The first entry is scene 3; a tile without a "Record" line shows none.
void LevelSelection1::showRecords() {
  const SettingsStore& store = world().settings();
  for (std::size_t i = 0; i < levels.size(); ++i) {
    GameObject* entry = levels[i].get();
    GameObject* line = entry ? entry->findChild(kRecordChild) : nullptr;
    Text* text = line ? line->getComponent<Text>() : nullptr;
    if (!text) continue;
    const int level = static_cast<int>(i) + 3;
    text->text = recordText(store.getInt(SettingsKeys::stars(level)), store.getInt(SettingsKeys::bestTime(level)));
  }
}

void LevelSelection1::update() {
  if (backKeyReleased()) world().scenes().loadScene(world().scenes().activeIndex() - 2);

  const std::size_t open = std::min(levels.size(), static_cast<std::size_t>(std::max(levelOpen, 0)));
  for (std::size_t i = 0; i < open; ++i) {
    GameObject& entry = requireAt(levels, i, "levels");
    if (auto* b = entry.getComponent<Button>()) b->setEnabled(true);
    lockicon = entry.child(0);
    lockicon->setActive(false);
  }

  Ray ray;
  check = castPointerRay(ray, hit);
  if (check && Input::get().pointerPressed()) playClick(gameObject(), bsound);
  if (Input::get().pointerPressed()) explainLocked(Input::get().pointerPosition());
}

// A button opens when the stored level won reaches its place in the list, and the first
// level is scene 3: button N (from 1) opens with the win of scene max(N, 3), shown as N - 2.
int LevelSelection1::levelToWinFor(int entry) { return std::max(entry + 1, 3) - 2; }

void LevelSelection1::explainLocked(vec2 pointer) {
  Text* text = hint.get();
  if (!text) return;
  // Starts at the first locked entry, so open buttons give no hint: with levelOpen 4 the search
  // begins at index 4, the fifth button.
  const std::size_t open = static_cast<std::size_t>(std::max(levelOpen, 0));
  for (std::size_t i = open; i < levels.size(); ++i) {
    GameObject* entry = levels[i].get();
    auto* rect = entry ? entry->getComponent<RectTransform>() : nullptr;
    // Empty entries are passed over here, whereas levelButton throws for them. Hidden buttons are
    // skipped too, and the first match ends the search.
    if (!rect || !entry->activeInHierarchy() || !rect->contains(pointer)) continue;
    // For index 5, the sixth button, max(6, 3) - 2 gives "Win level 4 first"; indexes 0 to 2 all
    // give level 1.
    text->text = "Win level " + std::to_string(levelToWinFor(static_cast<int>(i))) + " first";
    return;
  }
}

void LevelSelection1::button(int num) {
  levelNum = num;
  // A number with no level scene would leave the loading screen up for ever.
  const std::string scene = "level" + std::to_string(num);
  if (!world().scenes().exists(scene)) {
    log("Level button " + std::to_string(num) + ": no scene named " + scene + " in the build list");
    return;
  }
  loading->setActive(true);
  // The emptiness test has to come first, because levels[0] needs an entry to exist.
  if (auto* image = levels.empty() ? nullptr : levels[0]->getComponent<Image>()) image->setEnabled(false);
}

void LevelSelection1::backbuttton() { world().scenes().loadScene(world().scenes().activeIndex() - 1); }

}  // namespace mw
