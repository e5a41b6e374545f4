#pragma once
// A tiny headless world for the front-end screens: input, physics, UI and silent audio,
// a build list of the game's eighteen scene names whose loads are only recorded, and
// presses the way a player makes them (on an object's screen position).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/classes.h"
#include "engine/ui/ui.h"
#include "frontend/classes.h"

namespace mw::test {

inline void registerAllForFrontend() {
  registerPhysicsClasses();
  registerRenderClasses();
  registerUiClasses();
  registerAudioClasses();
  registerFrontendClasses();
}

class FrontendWorld {
 public:
  explicit FrontendWorld(int platform = kPlatformDesktop, int activeScene = 0) {
    registerAllForFrontend();
    Log::clear();
    world.setPlatform(platform);
    input = &installInput(world);
    installPhysics(world);
    installUi(world);
    installAudio(world, true);
    std::vector<SceneEntry> list{{0, "menu", "menu.json"}, {1, "shop", "shop.json"}, {2, "levelselection", "levelselection.json"}};
    for (int i = 3; i <= 17; ++i) list.push_back({i, "level" + std::to_string(i), "level" + std::to_string(i) + ".json"});
    world.scenes().setBuildList(list);
    world.scenes().setLoader([this](World&, const SceneEntry& e, std::string&) {
      loads.push_back(e.index);
      return true;
    });
    // The screen under test counts as loaded, so relative loads have a base.
    world.scenes().loadNow(world, activeScene);
    loads.clear();
  }

  /// A main camera at the origin looking along +Z.
  Camera* addMainCamera(vec3 at = {0, 0, -10}) {
    GameObject* cam = world.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().setPosition(at);
    return cam->addComponent<Camera>();
  }

  /// An object with a box collider, seen by the main camera.
  GameObject* addBox(const std::string& name, vec3 at, GameObject* parent = nullptr) {
    GameObject* o = world.createObject(name, parent);
    o->transform().setPosition(at);
    o->addComponent<BoxCollider>();
    return o;
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(1.0f / 60);
  }

  /// Mouse down (this frame) and up (next frame) at a bottom-up pixel.
  void clickAt(vec2 at) {
    input->push({InputEvent::Kind::MouseDown, at});
    step();
    input->push({InputEvent::Kind::MouseUp, at});
    step();
  }
  /// A click on the object's screen position through the main camera.
  void clickOn(GameObject* o) {
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    vec3 s = cam->worldToScreenPoint(o->transform().position());
    clickAt({s.x, s.y});
  }
  /// A click on a UI element's rect centre.
  void clickUi(GameObject* o) { clickAt(o->getComponent<RectTransform>()->screenCentre()); }

  /// The Android back key: down, then released in the next frame.
  void backKey() {
    input->push({InputEvent::Kind::KeyDown, {}, 0, Key::Escape});
    step();
    input->push({InputEvent::Kind::KeyUp, {}, 0, Key::Escape});
    step();
  }

  World world;
  Input* input = nullptr;
  std::vector<int> loads;  // build indices asked for, in order
};

}  // namespace mw::test
