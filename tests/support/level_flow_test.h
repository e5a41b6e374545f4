#pragma once
// The level flow as the levels hold it: the level prefab (the main camera with the clock, the
// dialogs and the HUD canvas), the HUD controllers and a car for the clock, loaded for every
// level number of the build list (0..2 load an empty scene), on the level test's runtime.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/packages/ads/local_ads.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/ui.h"
#include "levelflow/AdControl.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/TimeController.h"
#include "tests/support/level_test.h"

namespace mw::test {

inline constexpr float kDt = 1.0f / 60.0f;

/// The level's objects that the tests press and watch, found again after every load.
struct LevelObjects {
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

class LevelFlowTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    world().scenes().setLoader([this](World& w, const SceneEntry& e, std::string& error) {
      level = {};
      const std::string scene = e.index >= 3 ? levelScene() : R"({ "scene": "front end", "objects": [] })";
      if (!rt().loader().loadText(w, scene, e.name, error)) return false;
      if (e.index >= 3) findLevelObjects();
      ++loads;
      return true;
    });
  }
  void TearDown() override {
    AdControl::interstitial.reset();  // before the world whose ads it holds goes
    LevelTest::TearDown();
  }

  Input& input() { return *world().system<Input>(); }

  void frames(int n) { rt().stepFrames(n); }
  /// Game seconds at the fixed step (rounded to whole frames).
  void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }

  /// A mouse press and release on a HUD object, seen through the HUD camera (two frames).
  void pressOnHud(GameObject* o) {
    vec3 p = level.hudCamera->worldToScreenPoint(o->transform().position());
    click({p.x, p.y});
  }
  /// A press and release on a UI element's rect centre (two frames).
  void pressOnUi(GameObject* o) { click(o->getComponent<RectTransform>()->screenCentre()); }
  void click(vec2 at) {
    input().push({InputEvent::Kind::MouseDown, at});
    frames(1);
    input().push({InputEvent::Kind::MouseUp, at});
    frames(1);
  }
  void keyUp(Key k) {
    InputEvent e{InputEvent::Kind::KeyUp};
    e.key = k;
    input().push(e);
  }

  /// The runtime's local advertising, set up for the test (before the level loads).
  ads::LocalAds& installAds(ads::LocalAdsConfig config = {}) {
    ads::LocalAds& a = ads::installLocalAds(world());
    a.config() = std::move(config);
    return a;
  }
  /// A build without advertising.
  void removeAds() { world().exposeAs<ads::AdSdk>(static_cast<ads::AdSdk*>(nullptr)); }

  /// More objects for the level scene, as JSON objects each starting with a comma.
  std::string extraObjects;

  LevelObjects level;
  int loads = 0;

  /// The level scene that every level number loads.
  std::string levelScene() const {
    return R"({ "scene": "level", "objects": [
      { "prefab": "level", "name": "Main Camera", "override": { "TimeController": { "Car": "Car" } } },
      { "prefab": "controllers", "name": "controllers" },
      { "name": "Car", "components": [ { "type": "Rigidbody", "useGravity": false } ] })" +
           extraObjects + " ] }";
  }

 private:
  GameObject* at(const std::string& path) {
    GameObject* o = rt().find(path);
    EXPECT_NE(o, nullptr) << "the level has no " << path;
    return o;
  }
  template <class T>
  T* at(const std::string& path) {
    GameObject* o = at(path);
    return o ? o->getComponent<T>() : nullptr;
  }

  void findLevelObjects() {
    LevelObjects& l = level;
    l.mainCamera = at("Main Camera");
    l.clock = at<TimeController>("Main Camera");
    l.dialogs = at<GameDialogs>("Main Camera");
    l.hudCamera = at<Camera>("controllers/HUD Camera");
    l.pause = at("controllers/pause");
    l.settingsButton = at("controllers/settings");
    l.tilt = at("controllers/tilt");
    l.steer = at("controllers/steer");
    l.buttons = at("controllers/button");
    l.car = at("Car");
    l.clockText = at<TextMesh>("controllers/Clock");
    l.progressText = at<TextMesh>("controllers/Progress");
    l.cashText = at<TextMesh>("controllers/Cash");
    l.storedCashText = at<TextMesh>("controllers/StoredCash");
    const char* pads[5] = {"gas", "brake", "handbrake", "left", "right"};
    for (int i = 0; i < 5; ++i) l.pads[i] = at(std::string("controllers/Controls/Pedals/") + pads[i]);
    l.joysticks[0] = at("controllers/Controls/joystick1");
    l.joysticks[1] = at("controllers/Controls/joystick2");
    const char* views[4] = {"btnLeft", "btnRight", "btnUp", "btnFront"};
    for (int i = 0; i < 4; ++i) l.views[i] = at(std::string("controllers/Views/") + views[i]);
    l.taps[0] = at("controllers/Water/btnOn");
    l.taps[1] = at("controllers/Water/btnOff");
    l.success = at("Main Camera/Dialogs/Success");
    l.failed = at("Main Camera/Dialogs/Failed");
    l.timesup = at("Main Camera/Dialogs/TimesUp");
    l.gameover = at("Main Camera/Dialogs/GameOver");
    l.paused = at("Main Camera/Dialogs/Paused");
    l.background = at("Main Camera/Dialogs/Background");
    l.info = at("Main Camera/Dialogs/Info");
    l.loading = at("Main Camera/Dialogs/Loading");
    l.controls = at("controllers/Controls");
  }
};

inline bool imageOn(GameObject* o) { return o->getComponent<Image>()->enabled(); }

}  // namespace mw::test
