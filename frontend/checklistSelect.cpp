#include "frontend/checklistSelect.h"

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "frontend/MenuInput.h"
#include "levelflow/SettingsKeys.h"

namespace mw {

bool checklistSelect::cashcheck = false;
int checklistSelect::countsmallpiza = 0;
int checklistSelect::countMediumpiza = 0;
int checklistSelect::countlargepiza = 0;

void checklistSelect::describe(ClassBuilder<checklistSelect>& c) {
  c.classState(&checklistSelect::cashcheck, false)
      .classState(&checklistSelect::countsmallpiza, 0)
      .classState(&checklistSelect::countMediumpiza, 0)
      .classState(&checklistSelect::countlargepiza, 0);
  c.field("cam", &checklistSelect::cam, Field::Required)
      .field("carsedan", &checklistSelect::carsedan, Field::Required)
      .field("cameracar", &checklistSelect::cameracar, Field::Required)
      .field("canvas", &checklistSelect::canvas, Field::Required)
      .field("cbalance", &checklistSelect::cbalance, Field::Required)
      .routine("iskin", &checklistSelect::iskin);
}

void checklistSelect::start() {
  countsmallpiza = 0;
  countMediumpiza = 0;
  countlargepiza = 0;
  SettingsStore& store = settings();
  store.setInt(SettingsKeys::expns, 0);
  if (cashcheck) return;
  // Cash earned in earlier runs is the player's: only a player who never had any gets the start.
  if (!store.hasKey(SettingsKeys::myCash)) store.setInt(SettingsKeys::myCash, kStartingCash);
  store.setInt(SettingsKeys::levelbonus, 100);
  cbalance->text = std::to_string(store.getInt(SettingsKeys::myCash));
  cashcheck = true;
}

void checklistSelect::update() {
  if (!castPointerRay(cam, ray, hit) || !Input::get().pointerPressed()) return;
  const std::string& tag = hit.gameObject()->tag;
  if (tag == "pizza1") {
    log("Total Number of Small Pizza" + std::to_string(++countsmallpiza));
  } else if (tag == "pizza2") {
    log("Total Number of MediuumPizza" + std::to_string(++countMediumpiza));
  } else if (tag == "pizza3") {
    log("Total Number of Large Pizza" + std::to_string(++countlargepiza));
  } else if (tag == "gotocashcounter") {
    carsedan->setActive(true);
    cameracar->setActive(true);
    canvas->setActive(true);
    startRoutine("iskin");
  }
}

Routine checklistSelect::iskin() {
  co_await wait(1);
  carsedan.require<Rigidbody>().setKinematic(false);
}

}  // namespace mw
