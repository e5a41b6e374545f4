/*
 * Gives each test its own World, driven by hand in fixed steps, with a scene loader that builds
 * the level in code. Each scene load empties the level struct and, for a real level, fills it with
 * pointers to the new objects, so a test that loads or restarts must read them from the struct
 * again. Presses are pushed as mouse events at screen positions and handled by stepping frames, so
 * they take the same route as a player's. Some game state is static and outlives a World, which is
 * why it is reset both before and after a test.
 */
#pragma once
// A level built in code: the main camera with the clock and the dialogs, a HUD camera with
// the pause, settings and control-mode buttons, pads, dialog panels. Scenes 0..17 are in
// the build list; loading one of 3..17 builds this level, 0..2 build an empty scene.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/packages/ads/local_ads.h"
#include "engine/physics/physics.h"
#include "engine/runtime/facilities.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/ui/ui.h"
#include "levelflow/AdControl.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/LevelState.h"
#include "levelflow/TimeController.h"
#include "levelflow/classes.h"

namespace mw::test {

// Sixty steps make one second, so a wait of 0.5 s is 30 frames.
inline constexpr float kDt = 1.0f / 60.0f;

// Plain pointers into the current scene; the world owns the objects. All are null while scene 0, 1
// or 2 is loaded. An entry is not cleared when a test destroys its object, so it must not be used
// after that. The order inside the arrays is set by build() and tests index by it.
struct CodeLevel {
  GameObject* mainCamera = nullptr;
  TimeController* clock = nullptr;
  GameDialogs* dialogs = nullptr;
  Camera* hudCamera = nullptr;
  GameObject* pause = nullptr;
  GameObject* settingsButton = nullptr;
  GameObject* tilt = nullptr;
  GameObject* steer = nullptr;
  GameObject* buttons = nullptr;
  GameObject* car = nullptr;
  TextMesh* clockText = nullptr;
  TextMesh* progressText = nullptr;
  TextMesh* cashText = nullptr;
  TextMesh* storedCashText = nullptr;
  GameObject* pads[5] = {};  // gas, brake, handbrake, left, right
  GameObject* joysticks[2] = {};
  GameObject* views[4] = {};  // left, right, up, front
  GameObject* taps[2] = {};   // on, off
  GameObject* success = nullptr;
  GameObject* failed = nullptr;
  GameObject* timesup = nullptr;
  GameObject* gameover = nullptr;
  GameObject* paused = nullptr;
  GameObject* background = nullptr;
  GameObject* info = nullptr;
  GameObject* loading = nullptr;
  GameObject* controls = nullptr;
};

class LevelFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerEngineClasses();
    registerLevelflowClasses();
    // The level state and the interstitial are static, so values left by an earlier test in the
    // same process would otherwise leak into this one.
    resetLevelState();
    AdControl::interstitial.reset();
    world_ = std::make_unique<World>();
    installEngineFacilities(*world_, FacilityOptions{});
    std::vector<SceneEntry> list;
    for (int i = 0; i <= 17; ++i)
      list.push_back({i, i == 0 ? "menu" : i == 1 ? "shop" : i == 2 ? "levelselection" : "level" + std::to_string(i), ""});
    world_->scenes().setBuildList(list);
    // Runs for loads asked for by the game, such as Btn_Next, as well as for those of load(), so
    // the level struct follows the active scene in both cases.
    world_->scenes().setLoader([this](World& w, const SceneEntry& e, std::string&) {
      w.unloadScene();
      // Cleared before the index is checked, so the menu scenes leave null pointers and not ones
      // into the scene just unloaded.
      level = {};
      if (e.index >= 3) {
        w.beginLoad();
        build(w);
        w.endLoad();
      }
      // Counts the empty scenes too. Tests compare this number to tell a reload from a level that
      // simply stayed.
      ++loads;
      return true;
    });
    // Last, so that tests which count log lines start without those written during setup.
    Log::clear();
  }

  void TearDown() override {
    // Released while the world still exists, since the ad was made by a system of that world.
    AdControl::interstitial.reset();
    world_.reset();
    resetLevelState();
  }

  World& world() { return *world_; }
  Input& input() { return *world_->system<Input>(); }

  // Loads at once, unlike the dialog buttons, whose load shows only after a frame. The assertion
  // sits in a helper, so a failure leaves this function but the test goes on.
  void load(int index) { ASSERT_TRUE(world_->scenes().loadNow(*world_, index)); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world_->step(kDt);
  }
  /// Game seconds at the fixed step (rounded to whole frames).
  void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }

  /// A mouse press and release on a HUD object, seen through the HUD camera (two frames).
  void pressOnHud(GameObject* o) {
    // Uses the button's current position, so the object must lie within the HUD camera's view; a
    // hidden or disabled one is still clicked at and simply not hit.
    vec3 p = level.hudCamera->worldToScreenPoint(o->transform().position());
    click({p.x, p.y});
  }
  /// A press and release on a UI element's rect centre (two frames).
  void pressOnUi(GameObject* o) { click(o->getComponent<RectTransform>()->screenCentre()); }
  // Press and release go into separate frames, so each is seen by a step of its own. Whatever the
  // release causes within its frame, a scene load included, has happened when this returns, and
  // the level struct may then describe a new level.
  void click(vec2 at) {
    input().push({InputEvent::Kind::MouseDown, at});
    frames(1);
    input().push({InputEvent::Kind::MouseUp, at});
    frames(1);
  }
  // Only queues the event; the caller has to step a frame before it has any effect.
  void keyUp(Key k) {
    InputEvent e{InputEvent::Kind::KeyUp};
    e.key = k;
    input().push(e);
  }

  /// The runtime's local advertising, set up for the test (before the level loads).
  ads::LocalAds& installAds(ads::LocalAdsConfig config = {}) {
    // Must come before load(), because the level start requests the ad and would use the settings
    // in force at that moment.
    ads::LocalAds& a = ads::installLocalAds(*world_);
    a.config() = std::move(config);
    return a;
  }
  /// A build without advertising.
  void removeAds() { world_->exposeAs<ads::AdSdk>(static_cast<ads::AdSdk*>(nullptr)); }

  CodeLevel level;
  int loads = 0;

 private:
  // The rect is x, y, width, height on a screen of 800 by 480: {200, 100, 400, 280} leaves 200 on
  // both sides and 100 above and below, so it is centred.
  static GameObject* uiElement(World& w, const char* name, GameObject* parent, vec4 rect, bool active = true) {
    GameObject* o = w.createObject(name, parent);
    o->addComponent<RectTransform>()->rect = rect;
    o->addComponent<Image>();
    o->setActive(active);
    return o;
  }
  // The click is bound by method name, so a misspelt name compiles and shows up only when a test
  // presses the button.
  static GameObject* uiButton(World& w, const char* name, GameObject* parent, vec4 rect, GameObject* target,
                              const char* method) {
    GameObject* o = uiElement(w, name, parent, rect);
    auto* b = o->addComponent<Button>();
    b->target = target;
    b->onClick = method;
    return o;
  }
  static GameObject* hudBox(World& w, const char* name, GameObject* parent, vec3 at, bool active = true) {
    GameObject* o = w.createObject(name, parent);
    o->transform().setLocalPosition(at);
    // The box gives the press something to hit; the click lands on its centre.
    o->addComponent<BoxCollider>()->size = {0.6f, 0.6f, 0.2f};
    o->setActive(active);
    return o;
  }
  static TextMesh* text(World& w, const char* name, GameObject* parent, const char* initial) {
    GameObject* o = w.createObject(name, parent);
    auto* t = o->addComponent<TextMesh>();
    t->text = initial;
    return t;
  }

  void build(World& w) {
    CodeLevel& l = level;
    l.mainCamera = w.createObject("Main Camera");
    l.mainCamera->tag = "MainCamera";
    l.mainCamera->addComponent<Camera>();
    // Clock and dialogs share one object, so the main camera can serve as the target of the dialog
    // buttons.
    l.clock = l.mainCamera->addComponent<TimeController>();
    l.dialogs = l.mainCamera->addComponent<GameDialogs>();

    // The HUD lives far above the site, seen only by its own orthographic camera.
    GameObject* controllers = w.createObject("controllers");
    controllers->transform().setPosition({0, 1000, 0});
    GameObject* hudCam = w.createObject("HUD Camera", controllers);
    l.hudCamera = hudCam->addComponent<Camera>();
    l.hudCamera->orthographic = true;
    // Half the visible height, so 4.8 units are seen from top to bottom. The pause button at y 2.0
    // with a box 0.6 high reaches 2.3 and stays in view.
    l.hudCamera->orthographicSize = 2.4f;
    l.hudCamera->depth = 1;
    l.pause = hudBox(w, "pause", controllers, {3.4f, 2.0f, 5});
    l.settingsButton = hudBox(w, "settings", controllers, {-3.4f, 2.0f, 5});
    // The three control-mode buttons start hidden, unlike pause and settings.
    l.tilt = hudBox(w, "tilt", controllers, {-2.4f, 1.0f, 5}, false);
    l.steer = hudBox(w, "steer", controllers, {-1.4f, 1.0f, 5}, false);
    l.buttons = hudBox(w, "button", controllers, {-0.4f, 1.0f, 5}, false);
    l.clockText = text(w, "Clock", controllers, "");
    l.progressText = text(w, "Progress", controllers, "");
    l.cashText = text(w, "Cash", controllers, "scene cash");
    l.storedCashText = text(w, "StoredCash", controllers, "");
    l.controls = w.createObject("Controls", controllers);
    const char* padNames[5] = {"gas", "brake", "handbrake", "left", "right"};
    // The x positions are 20, 110, 200, 290 and 380. With a width of 80 this leaves gaps of 10, so
    // a press on one pad's centre cannot fall on its neighbour.
    for (int i = 0; i < 5; ++i)
      l.pads[i] = uiElement(w, padNames[i], l.controls, {20.0f + 90 * i, 380, 80, 80});
    l.joysticks[0] = uiElement(w, "joystick1", l.controls, {600, 300, 80, 80});
    l.joysticks[1] = uiElement(w, "joystick2", l.controls, {700, 300, 80, 80});
    const char* viewNames[4] = {"btnLeft", "btnRight", "btnUp", "btnFront"};
    // The four views lie on the same spot and only the first starts active, so one at a time is
    // meant to be shown. The two water buttons below are arranged the same way.
    for (int i = 0; i < 4; ++i) l.views[i] = uiElement(w, viewNames[i], controllers, {700, 120, 60, 60}, i == 0);
    l.taps[0] = uiElement(w, "btnOn", controllers, {700, 200, 60, 60});
    l.taps[1] = uiElement(w, "btnOff", controllers, {700, 200, 60, 60}, false);

    GameObject* dialogs = w.createObject("Dialogs");
    dialogs->addComponent<Canvas>()->sortOrder = 10;
    l.background = uiElement(w, "Background", dialogs, {0, 0, 800, 480}, false);
    l.success = uiElement(w, "Success", dialogs, {200, 100, 400, 280}, false);
    // A child of the hidden panel, so it cannot be pressed until the dialog is shown.
    uiButton(w, "Next", l.success, {420, 300, 120, 50}, l.mainCamera, "Btn_Next");
    l.failed = uiElement(w, "Failed", dialogs, {200, 100, 400, 280}, false);
    l.timesup = uiElement(w, "TimesUp", dialogs, {200, 100, 400, 280}, false);
    l.gameover = uiElement(w, "GameOver", dialogs, {200, 100, 400, 280}, false);
    l.paused = uiElement(w, "Paused", dialogs, {200, 100, 400, 280}, false);
    // Resume has to stay ahead of Restart: tests reach the two by child index, 0 and 1.
    uiButton(w, "Resume", l.paused, {340, 300, 120, 50}, l.mainCamera, "Btn_Resume");
    uiButton(w, "Restart", l.paused, {220, 300, 100, 50}, l.mainCamera, "Btn_Restart");
    l.info = uiElement(w, "Info", dialogs, {200, 100, 400, 280}, false);
    l.loading = uiElement(w, "Loading", dialogs, {0, 0, 800, 480}, false);

    l.car = w.createObject("Car");
    auto* body = l.car->addComponent<Rigidbody>();
    // The level has no ground, so with gravity the car would fall for as long as a test runs.
    body->useGravity = false;

    TimeController& t = *l.clock;
    t.timeTM = l.clockText;
    t.percentage = l.progressText;
    t.cash = l.cashText;
    t.Car = l.car;
    // The clock gets the HUD camera, not the main one it sits on, because the buttons it is given
    // lie far above the site where only that camera sees them.
    t.cam = l.hudCamera;
    t.buttonPaused = l.pause;
    t.settings = l.settingsButton;
    t.cartilt = l.tilt;
    t.carsteer = l.steer;
    t.carbutton = l.buttons;
    // The clock and the dialogs hold the same five pad objects, so a change made by one is seen by
    // the other. A test that removes pads has to think of both.
    t.gas = l.pads[0];
    t.brake = l.pads[1];
    t.handbrake = l.pads[2];
    t.left = l.pads[3];
    t.right = l.pads[4];

    GameDialogs& d = *l.dialogs;
    d.success = l.success;
    d.failed = l.failed;
    d.timesup = l.timesup;
    d.gameover = l.gameover;
    d.paused = l.paused;
    d.allBG = l.background;
    d.joyStick1 = l.joysticks[0];
    d.joyStick2 = l.joysticks[1];
    d.gas = l.pads[0];
    d.brake = l.pads[1];
    d.handbrake = l.pads[2];
    d.left = l.pads[3];
    d.right = l.pads[4];
    d.btnLeft = l.views[0];
    d.btnRight = l.views[1];
    d.btnUp = l.views[2];
    d.btnFront = l.views[3];
    // Must name the view that starts active, as must btnWater below for the water buttons, so that
    // the dialogs begin with a choice that matches the screen.
    d.btnView = l.views[0];
    d.btnOn = l.taps[0];
    d.btnOff = l.taps[1];
    d.btnWater = l.taps[0];
    d.dailog = l.info;
    d.tmcash = l.storedCashText;
    d.joystickcontrols = l.controls;
    d.loading = l.loading;
  }

  // The single owner of the scene objects; the pointers in the level struct are dead once it is
  // reset.
  std::unique_ptr<World> world_;
};

// Tells whether the pad is drawn, which is apart from whether its object is active. The object
// must have an Image, as the result is used without a null check.
inline bool imageOn(GameObject* o) { return o->getComponent<Image>()->enabled(); }

}  // namespace mw::test
