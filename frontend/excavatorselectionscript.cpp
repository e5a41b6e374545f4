#include "frontend/excavatorselectionscript.h"

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/settings_store.h"
#include "engine/core/world.h"
#include "levelflow/SettingsKeys.h"
#include "engine/input/input.h"
#include "frontend/MenuInput.h"

namespace mw {

bool excavatorselectionscript::sel = false;
int excavatorselectionscript::bus = 1;

void excavatorselectionscript::describe(ClassBuilder<excavatorselectionscript>& c) {
  c.classState(&excavatorselectionscript::sel, false);
  c.classState(&excavatorselectionscript::bus, 1);
  c.field("exnumber", &excavatorselectionscript::exnumber)
      .field("textLocked", &excavatorselectionscript::textLocked)
      .field("prizeObj", &excavatorselectionscript::prizeObj)
      .field("prices", &excavatorselectionscript::prices)
      .field("totalSCore", &excavatorselectionscript::totalSCore)
      .field("yellow", &excavatorselectionscript::yellow)
      .field("red", &excavatorselectionscript::red)
      .field("three", &excavatorselectionscript::three)
      .field("four", &excavatorselectionscript::four)
      .field("left", &excavatorselectionscript::left)
      .field("right", &excavatorselectionscript::right)
      .field("notice", &excavatorselectionscript::notice)
      .method("backButton", &excavatorselectionscript::backButton);
}

void excavatorselectionscript::start() {
  // A menu left from a paused level would otherwise stay frozen.
  world().setTimeScale(1);
  // bus and sel are static and outlive the scene, so they are set again on each entry; otherwise
  // the last visit's values would still stand.
  bus = 1;
  sel = false;
  exnumber = 1;
  totalSCore->text = "Total Score: " + std::to_string(settings().getInt(SettingsKeys::myCash)) + " $";
  if (Text* n = notice.get()) n->text = "";
}

void excavatorselectionscript::backButton() { world().scenes().loadScene(world().scenes().activeIndex() - 1); }

void excavatorselectionscript::update() {
  SceneManager& scenes = world().scenes();
  if (backKeyReleased()) scenes.loadScene(scenes.activeIndex() - 1);

  const int cash = settings().getInt(SettingsKeys::myCash);
  if ((exnumber == 2 && cash >= kSecondExcavatorPrice) || exnumber == 1) {
    textLocked->setActive(false);
    sel = true;
    prizeObj->setActive(false);
  } else if (exnumber == 2) {
    textLocked->setActive(true);
    prices->text = "Price: 2500 $";
    prizeObj->setActive(true);
    sel = false;
  }

  log("update");

  if (exnumber == 1) {
    yellow->setActive(true);
    three->setActive(false);
    four->setActive(false);
    red->setActive(false);
    bus = 1;
    log("left click" + std::to_string(bus) + "xx");
    prices->text = " ";
  } else if (exnumber == 2) {
    yellow->setActive(false);
    bus = 2;
    three->setActive(false);
    four->setActive(false);
    red->setActive(true);
    log("left click" + std::to_string(bus) + "yy");
  }

  GameObject* pressed = pressedMenuObject(gameObject(), ray, hit);
  if (!pressed) return;
  log(pressed->name);
  if (pressed == left.get()) {
    log("left click" + std::to_string(bus));
    if (exnumber <= 1) exnumber += 1;
  }
  if (pressed == right.get() && exnumber >= 2) {
    log("rite click" + std::to_string(bus));
    exnumber -= 1;
  }
  if (pressed->name == "select") {
    if (sel) {
      // The levels put to work the excavator that was on show when it was chosen.
      settings().setInt(SettingsKeys::choice, exnumber);
      scenes.loadScene(scenes.activeIndex() + 1);
    } else if (Text* n = notice.get()) n->text = "Not enough cash";
  }
  if ((pressed == left.get() || pressed == right.get()) && notice.get()) notice->text = "";
}

}  // namespace mw
