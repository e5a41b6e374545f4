/*
 * Runs the two level selection screens and the loading bar in the headless front-end world, where
 * a scene load is only recorded as a build index. A test stores its progress first, then builds
 * the screen and steps once, and that first frame unlocks the buttons from the stored value.
 * LevelSelection1 takes presses through canvas buttons and hands a static level number to the
 * loading bar, while LevelSelection takes them through box colliders and goes by the pressed
 * object's name. Expectations then read the store, the log, the buttons' state and the list of
 * loads.
 */
#include <gtest/gtest.h>

#include "engine/core/settings_store.h"
#include "engine/render/renderers.h"
#include "engine/ui/ui.h"
#include "fixture.h"
#include "recording_bridge.h"
#include "frontend/LevelSelection.h"
#include "frontend/LevelSelection1.h"
#include "frontend/loadingbar.h"

namespace mw::test {
namespace {

/// Presses at `at` and tells whether the screen's click sound started in that frame.
bool pressPlaysClick(FrontendWorld& f, GameObject& holder, vec2 at) {
  auto* source = holder.getComponent<AudioSource>();
  EXPECT_FALSE(source->isPlaying());
  f.input->push({InputEvent::Kind::MouseDown, at});
  f.step();
  // Read between press and release, while the sound can still be running. The steps after the
  // release let it end, so the check for silence at the top holds when the helper is called again.
  const bool playing = source->isPlaying();
  f.input->push({InputEvent::Kind::MouseUp, at});
  f.step(10);  // the click is over
  return playing;
}

// For objects placed in the 3D scene; it needs a main camera to exist.
vec2 screenPointOf(GameObject* o) {
  vec3 s = Camera::main()->worldToScreenPoint(o->transform().position());
  return {s.x, s.y};
}

// The screen with on-screen buttons, as scene 2 lays it out: fifteen buttons with a lock
// icon as child 0, a back button, hidden page arrows and a loading bar.
struct UiSelection {
  explicit UiSelection(FrontendWorld& f) : f(f) {
    f.addMainCamera();
    // A wide box behind everything gives a press that no button takes something to hit.
    backdrop = f.addBox("Backdrop", {0, 0, 5});
    backdrop->getComponent<BoxCollider>()->size = {40, 40, 0.2f};
    holder = f.world.createObject("LevelSelection");
    holder->addComponent<AudioSource>();
    // The component is added before the buttons and the bar it refers to exist, so its references
    // are filled in before endLoad().
    f.world.beginLoad();
    screen = holder->addComponent<LevelSelection1>();
    screen->bsound = "click";
    screen->lockedSprite = "levelbutton_locked";
    // Index i stands for level i + 3, so the row runs from level3 to level17, the same numbers as
    // the build indices. Tiles are 48 wide at a spacing of 52, and the last one ends at 786 of the
    // 800 reference units.
    for (int i = 0; i < 15; ++i) {
      GameObject* b = f.world.createObject("level" + std::to_string(i + 3));
      b->addComponent<RectTransform>()->rect = {10.0f + 52 * i, 100, 48, 48};
      b->addComponent<Image>()->sprite = "levelbutton";
      Button* button = b->addComponent<Button>();
      // Starts disabled, so a button found enabled later was opened by the screen.
      button->setEnabled(false);
      button->target = holder;
      button->onClick = "button";
      button->argument = i + 3;
      // The lock has to be created before the record text, because openButtons() takes child 0 to
      // be the lock.
      GameObject* lock = f.world.createObject("Lock", b);
      lock->addComponent<RectTransform>()->rect = {10.0f + 52 * i, 100, 48, 48};
      f.world.createObject(LevelSelection1::kRecordChild, b)->addComponent<Text>();
      screen->levels.push_back(b);
      buttons.push_back(b);
    }
    GameObject* back = f.world.createObject("Back");
    back->addComponent<RectTransform>()->rect = {20, 412, 130, 50};
    back->addComponent<Image>();
    Button* bb = back->addComponent<Button>();
    bb->target = holder;
    bb->onClick = "backbuttton";
    screen->backBtn = back;
    loading = f.world.createObject("Loading");
    loading->addComponent<RectTransform>()->rect = {200, 430, 400, 22};
    loading->addComponent<Image>()->fillAmount = 0;
    loading->addComponent<loadingbar>();
    // Starts hidden, so finding it active means that the screen began a load.
    loading->setActive(false);
    screen->loading = loading;
    f.world.endLoad();
    this->back = back;
  }

  // Counts the enabled buttons and checks on the way that each lock icon shows exactly when its
  // button is shut.
  int openButtons() const {
    int n = 0;
    for (GameObject* b : buttons) {
      bool open = b->getComponent<Button>()->enabled();
      EXPECT_EQ(open, !b->child(0)->activeSelf()) << b->name << ": button and lock icon disagree";
      n += open;
    }
    return n;
  }

  FrontendWorld& f;
  GameObject* holder = nullptr;
  LevelSelection1* screen = nullptr;
  GameObject* backdrop = nullptr;
  GameObject* back = nullptr;
  GameObject* loading = nullptr;
  std::vector<GameObject*> buttons;
};

// The flag tells a missing entry from a stored 0. The value written back and the number of open
// buttons are kept apart because they can differ, as with 17 and 15.
struct StoredCase {
  bool present;
  int stored;
  int storedAfter;
  int open;
};

TEST(LevelSelection1, OpensAsManyButtonsAsStoredAndNormalises) {
  const StoredCase cases[] = {
      {false, 0, 1, 1},   // first run
      {true, 0, 1, 1},
      {true, 3, 3, 3},
      {true, 9, 9, 9},
      {true, 16, 15, 15},
      {true, 17, 17, 15},  // the last level won: more than the buttons, all open
      {true, -4, 1, 1},    // damaged store: one button, not none
  };
  for (const StoredCase& c : cases) {
    // A new world for each case gives an empty store and a cleared log, so no line from the case
    // before can satisfy the log checks.
    FrontendWorld f(kPlatformDesktop, 2);
    if (c.present) f.world.settings().setInt("LevelOpen", c.stored);
    UiSelection s(f);
    f.step();
    SCOPED_TRACE("stored " + std::to_string(c.stored));
    // 16 is pulled down to the fifteen buttons, but 17 is left as stored.
    EXPECT_EQ(f.world.settings().getInt("LevelOpen"), c.storedAfter);
    EXPECT_EQ(s.openButtons(), c.open);
    // Both values are logged, the one found in the store and the one after normalising.
    EXPECT_TRUE(Log::contains(std::to_string(c.stored)));
    EXPECT_TRUE(Log::contains("levelOPn..... = " + std::to_string(c.storedAfter)));
  }
}

// Each tile shows the stars and the best time its level has earned; a level never won shows
// nothing, and a win stored without a time shows its stars alone.
TEST(LevelSelection1, TilesShowTheirStarsAndBestTimes) {
  FrontendWorld f(kPlatformDesktop, 2);
  SettingsStore& store = f.world.settings();
  // Six levels are open but level 6 has no record, so its empty text comes from the missing win
  // and not from a lock.
  store.setInt("LevelOpen", 6);
  store.setInt("stars3", 3);
  store.setInt("bestTime3", 65);
  store.setInt("stars4", 1);
  store.setInt("stars5", 2);
  store.setInt("bestTime5", 130);
  UiSelection s(f);
  f.step();
  auto record = [&](int level) { return s.buttons[level - 3]->findChild("Record")->getComponent<Text>()->text; };
  // Times are stored in seconds: 65 reads 1:05, with the seconds padded to two digits, and 130
  // reads 2:10. Missing stars are drawn hollow, so there are three signs in each record.
  EXPECT_EQ(record(3), "\u2605\u2605\u2605  1:05");
  EXPECT_EQ(record(4), "\u2605\u2606\u2606");
  EXPECT_EQ(record(5), "\u2605\u2605\u2606  2:10");
  EXPECT_EQ(record(6), "");
}

// A locked tile is drawn as one picture, the tile under the lock's shade; an open one keeps its own.
TEST(LevelSelection1, LockedTilesShowTheLockedPictureAndOpenOnesTheirOwn) {
  FrontendWorld f(kPlatformDesktop, 2);
  f.world.settings().setInt("LevelOpen", 3);
  UiSelection s(f);
  f.step();
  f.step();
  // Three open levels are indices 0 to 2, and these keep the sprite they were built with.
  for (std::size_t i = 0; i < s.buttons.size(); ++i)
    EXPECT_EQ(s.buttons[i]->getComponent<Image>()->sprite, i < 3 ? "levelbutton" : "levelbutton_locked")
        << s.buttons[i]->name;
}

TEST(LevelSelection1, OpenButtonStartsItsLevelThroughTheLoader) {
  FrontendWorld f(kPlatformDesktop, 2);
  f.world.settings().setInt("LevelOpen", 4);
  UiSelection s(f);
  f.step();
  // Index 1 is level 4, which is open because four levels are stored as open.
  f.clickUi(s.buttons[1]);
  EXPECT_EQ(LevelSelection1::levelNum, 4);
  EXPECT_TRUE(s.loading->activeSelf());
  // The level buttons' pictures go away while the loading bar is shown.
  EXPECT_FALSE(s.buttons[0]->getComponent<Image>()->enabled());
  EXPECT_TRUE(Log::contains("4"));
  // The load comes some frames after the press, so this steps until it is recorded. The limit of
  // 20 keeps a load that never comes from hanging the test, and the check after the loop then
  // fails.
  for (int i = 0; i < 20 && f.loads.empty(); ++i) {
    float fill = s.loading->getComponent<Image>()->fillAmount;
    EXPECT_GE(fill, 0.0f);
    EXPECT_LE(fill, 1.0f);
    f.step();
  }
  EXPECT_EQ(f.loads, std::vector<int>{4});
}

TEST(LevelSelection1, LockedButtonStartsNothing) {
  FrontendWorld f(kPlatformDesktop, 2);
  // Nothing is stored, so only the first button opens and index 2 stays locked.
  UiSelection s(f);
  f.step();
  // The press lands on the backdrop behind the locked button: the click only.
  EXPECT_TRUE(pressPlaysClick(f, *s.holder, s.buttons[2]->getComponent<RectTransform>()->screenCentre()));
  EXPECT_FALSE(s.loading->activeSelf());
  EXPECT_TRUE(f.loads.empty());
}

TEST(LevelSelection1, NumberWithoutSceneKeepsTheLoadingScreenShut) {
  // 0 and 2 are in the build list but are the menu and this screen, not levels. 18 is one past the
  // last index, 17, and -1 lies before the first.
  for (int num : {0, 2, 18, -1}) {
    FrontendWorld f(kPlatformDesktop, 2);
    UiSelection s(f);
    f.step();
    // Called directly, since no button on the screen carries such a number.
    s.screen->button(num);
    f.step(10);
    SCOPED_TRACE(num);
    EXPECT_FALSE(s.loading->activeSelf());
    EXPECT_TRUE(s.buttons[0]->getComponent<Image>()->enabled());
    EXPECT_TRUE(f.loads.empty());
  }
}

TEST(LevelSelection1, AnEmptyLevelEntryIsNamedAndTheOthersStillOpen) {
  FrontendWorld f(kPlatformDesktop, 2);
  f.world.settings().setInt("LevelOpen", 3);
  UiSelection s(f);
  // Cleared after the screen is built but before its first frame, which is when the list is read.
  // The test's own list still holds the object, so openButtons() can count it as shut and locked.
  s.screen->levels[2] = nullptr;
  f.step();
  EXPECT_EQ(s.openButtons(), 2);
  EXPECT_TRUE(Log::contains("LevelSelection1.update: missing reference 'levels[2]' on 'LevelSelection'"));
}

TEST(LoadingBar, WithoutOperationShowsZeroAndLoadsNothing) {
  FrontendWorld f(kPlatformDesktop, 2);
  // The number is static and may be left over from an earlier test, in which case the bar would
  // have a level to load.
  LevelSelection1::levelNum = 0;
  GameObject* bar = f.world.createObject("Loading");
  bar->addComponent<RectTransform>();
  Image* image = bar->addComponent<Image>();
  bar->addComponent<loadingbar>();
  f.step(12);
  EXPECT_EQ(image->fillAmount, 0.0f);
  EXPECT_TRUE(f.loads.empty());
}

TEST(LevelSelection1, BackKeyGoesToTheMenuAndBackButtonToTheShop) {
  {
    FrontendWorld f(kPlatformAndroid, 2);
    UiSelection s(f);
    f.step();
    f.backKey();
    EXPECT_EQ(f.loads, std::vector<int>{0});
  }
  {
    FrontendWorld f(kPlatformDesktop, 2);
    UiSelection s(f);
    f.step();
    // The same Escape key is sent as on Android, and here it must load nothing.
    f.backKey();  // not the back key on a desktop
    EXPECT_TRUE(f.loads.empty());
    f.clickUi(s.back);
    EXPECT_EQ(f.loads, std::vector<int>{1});
  }
}

TEST(LevelSelection1, AsksTheExitDialogPluginOnAndroidOnly) {
  {
    FrontendWorld f(kPlatformAndroid, 2);
    // Made before the screen, so that calls from its first frame are recorded too.
    RecordBridge bridge;
    UiSelection s(f);
    f.step(3);
    // Three frames ran but the two calls appear once: the plugin's instance is fetched, then asked
    // for the dialog.
    const std::vector<BridgeCall> want{{std::string(Publisher::kExitDialogPluginClass), "instance", {}},
                                       {"object", "CreateExitDialog", {}}};
    EXPECT_EQ(bridge.calls, want);
  }
  {
    FrontendWorld f(kPlatformDesktop, 2);
    RecordBridge bridge;
    UiSelection s(f);
    f.step(3);
    EXPECT_TRUE(bridge.calls.empty());
  }
}

TEST(LevelSelection1, TimeScaleIsRestoredOnArrival) {
  FrontendWorld f(kPlatformDesktop, 2);
  // Set before the screen exists, so its first frame runs with time stopped and has to put the
  // scale back itself.
  f.world.setTimeScale(0);  // left by a paused level
  UiSelection s(f);
  f.step();
  EXPECT_EQ(f.world.time().timeScale, 1.0f);
}

// The screen with 3D sprite buttons named like the level scenes.
struct SpriteSelection {
  explicit SpriteSelection(FrontendWorld& f) {
    f.addMainCamera();
    holder = f.world.createObject("LevelSelection");
    holder->addComponent<AudioSource>();
    f.world.beginLoad();
    screen = holder->addComponent<LevelSelection>();
    screen->bsound = "click";
    for (int i = 0; i < 15; ++i) {
      // Boxes 0.8 wide stand one unit apart from x -7 to 7, so a press on a centre meets one box
      // only. The object's name matters here, as it selects the scene.
      GameObject* b = f.addBox("level" + std::to_string(i + 3), {-7.0f + i, 0, 0});
      b->getComponent<BoxCollider>()->size = {0.8f, 0.8f, 0.2f};
      // Disabled at first, so an enabled collider shows that the screen opened the button.
      b->getComponent<BoxCollider>()->setEnabled(false);
      b->addComponent<SpriteRenderer>();
      screen->levels.push_back(b);
      buttons.push_back(b);
    }
    screen->backBtn = f.addBox("Back", {-4, -3, 0});
    screen->left = f.addBox("Arrow", {-6, 3, 0});
    screen->rite = f.addBox("Arrow2", {6, 3, 0});
    // Its name is not in the build list, which makes it a pressable object that leads nowhere.
    stranger = f.addBox("credits", {0, 3, 0});
    screen->loading = f.world.createObject("Loading");
    screen->loading->setActive(false);
    f.world.endLoad();
  }
  GameObject* holder = nullptr;
  LevelSelection* screen = nullptr;
  GameObject* stranger = nullptr;
  std::vector<GameObject*> buttons;
};

TEST(LevelSelection, OpensAllFifteenAndStillNormalises) {
  FrontendWorld f(kPlatformDesktop, 2);
  f.world.settings().setInt("LevelOpen", 16);
  SpriteSelection s(f);
  f.step();
  // The stored value is still brought down to 15, although this screen opens its buttons whatever
  // it says.
  EXPECT_EQ(f.world.settings().getInt("LevelOpen"), 15);
  EXPECT_EQ(s.screen->levelOpen, 15);
  for (GameObject* b : s.buttons) {
    EXPECT_TRUE(b->getComponent<BoxCollider>()->enabled()) << b->name;
    EXPECT_FALSE(b->getComponent<SpriteRenderer>()->enabled()) << b->name;
  }
}

TEST(LevelSelection, PressOnAButtonLoadsTheSceneOfItsName) {
  FrontendWorld f(kPlatformDesktop, 2);
  SpriteSelection s(f);
  f.step();
  // Nothing is stored as open, yet the fifth button works, unlike on the canvas screen. Its name
  // is level7, which the build list holds at index 7.
  f.clickOn(s.buttons[4]);
  EXPECT_TRUE(s.screen->loading->activeSelf());
  EXPECT_EQ(f.loads, std::vector<int>{7});
}

TEST(LevelSelection, OnlyBuildListNamesAreOpened) {
  FrontendWorld f(kPlatformDesktop, 2);
  SpriteSelection s(f);
  f.step();
  // Page arrows and an object whose name is no scene: the click only.
  for (GameObject* o : {s.screen->left.get(), s.screen->rite.get(), s.stranger}) {
    // Each press must be silent again before the next, which the helper sees to, as all three
    // share one world.
    EXPECT_TRUE(pressPlaysClick(f, *s.holder, screenPointOf(o))) << o->name;
    EXPECT_FALSE(s.screen->loading->activeSelf()) << o->name;
    EXPECT_TRUE(f.loads.empty()) << o->name;
  }
  // The back button's name is no scene either; it is known by its reference and leads to the shop
  // at index 1.
  f.clickOn(s.screen->backBtn.get());
  EXPECT_EQ(f.loads, std::vector<int>{1});
}

TEST(LevelSelection, BackKeyGoesToTheMenuOnAndroidOnly) {
  for (int platform : {kPlatformAndroid, kPlatformDesktop}) {
    FrontendWorld f(platform, 2);
    SpriteSelection s(f);
    f.world.setTimeScale(0);  // left by a paused level
    f.step();
    // The time scale is restored on both platforms; only the key's effect depends on the platform.
    EXPECT_EQ(f.world.time().timeScale, 1.0f);
    f.backKey();
    EXPECT_EQ(f.loads, platform == kPlatformAndroid ? std::vector<int>{0} : std::vector<int>{}) << platform;
  }
}

}  // namespace
}  // namespace mw::test
