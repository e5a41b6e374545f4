#pragma once
// Tiny scenes for the lifter levels, built as JSON: a lifting vehicle with its carrying
// point, bundles of pieces with their marker child, the copies they show, the three
// destination cubes or the craft machine, the cameras and the main camera's dialogs.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"
#include "levelflow/TimeController.h"
#include "levelflow/classes.h"
#include "tasks/building/classes.h"

namespace mw::test {

using nlohmann::json;

inline json object(const std::string& name, json position = {0, 0, 0}) {
  return {{"name", name}, {"transform", {{"position", position}}}};
}

/// A bundle of `pieces` children (piece0..) and its marker child at the end, with a body
/// that does not fall and a collider for rays and triggers.
inline json bundle(const std::string& name, int pieces, json position, json behaviour) {
  json b = object(name, std::move(position));
  b["tag"] = "pizza3";
  b["components"] = {{{"type", "Rigidbody"}, {"useGravity", false}},
                     {{"type", "BoxCollider"}, {"size", {2, 1, 2}}}};
  if (!behaviour.is_null()) b["components"].push_back(std::move(behaviour));
  for (int i = 0; i < pieces; ++i) b["children"].push_back(object("piece" + std::to_string(i), {0, 0.1 * i, 0}));
  b["children"].push_back(object("marker"));
  return b;
}

/// `count` inactive copies copy0.. under `parent`, at (i, 0, 0.5 i) in its frame.
inline json copies(const std::string& parent, int count) {
  json p = object(parent, {0, 0, 50});
  p["children"] = json::array();
  for (int i = 0; i < count; ++i) {
    json c = object("copy" + std::to_string(i), {i, 0, 0.5 * i});
    c["active"] = false;
    p["children"].push_back(c);
  }
  return p;
}

inline json paths(const std::string& parent, int count) {
  json list = json::array();
  for (int i = 0; i < count; ++i) list.push_back(parent + "/copy" + std::to_string(i));
  return list;
}

/// The main camera with its dialogs, the vehicle and overview cameras, and the vehicle with
/// `vehicleBehaviour` and its carrying point ("Lifter/Forks").
inline json liftSite(json vehicleBehaviour, json more = json::array()) {
  json lifter = object("Lifter");
  lifter["components"] = {{{"type", "Rigidbody"}, {"useGravity", false}}};
  if (!vehicleBehaviour.is_null()) lifter["components"].push_back(std::move(vehicleBehaviour));
  lifter["children"] = {object("Forks", {0, 1, 2})};
  json objects = {
      {{"name", "Main Camera"},
       {"tag", "MainCamera"},
       {"components",
        {{{"type", "Camera"}, {"enabled", false}},
         {{"type", "GameDialogs"}, {"success", "Dialogs/Success"}, {"joyStick1", "Joy"}, {"joyStick2", "Joy"}}}}},
      {{"name", "Dialogs"}, {"children", {{{"name", "Success"}, {"active", false}}}}},
      object("Joy"),
      {{"name", "CarCam"}, {"components", {{{"type", "Camera"}}}}},
      lifter,
  };
  for (auto& o : more) objects.push_back(o);
  return {{"scene", "lift site"}, {"objects", objects}};
}

class LiftSiteTest : public ::testing::Test {
 protected:
  void load(const json& scene) {
    static bool registered = false;
    if (!registered) {
      registerLevelflowClasses();
      registerBuildingClasses();
      registered = true;
    }
    resetLevelState();
    Log::clear();
    rt = std::make_unique<Runtime>();
    ASSERT_TRUE(rt->loadSceneJson(scene.dump())) << rt->lastError();
    rt->step();
  }
  void TearDown() override {
    rt.reset();
    resetLevelState();
  }

  GameObject& obj(const std::string& path) {
    GameObject* o = rt->find(path);
    if (!o) throw std::runtime_error("no object '" + path + "'");
    return *o;
  }
  template <class C>
  C& the(const std::string& path) {
    C* c = obj(path).getComponent<C>();
    if (!c) throw std::runtime_error("no component on '" + path + "'");
    return *c;
  }
  bool kinematic(const std::string& path) { return the<Rigidbody>(path).isKinematic(); }
  /// Steps until `seconds` of game time have passed since the call.
  void run(float seconds) { rt->stepFrames(static_cast<int>(seconds * 60 + 0.5f)); }
  int shownCopies(const std::string& parent) {
    int n = 0;
    for (GameObject* c : obj(parent).children()) n += c->activeSelf() ? 1 : 0;
    return n;
  }

  std::unique_ptr<Runtime> rt;
};

}  // namespace mw::test
