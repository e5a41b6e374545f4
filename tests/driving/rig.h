/*
 * Gives the driving tests a common scene, one-time class registration, a loaded runtime and a
 * shortcut to the car's wheels. makeRuntime registers the classes, resets the level state and
 * loads the scene, in that order, and returns before any frame has run. Callers therefore step
 * once before they rely on what components set up in their first frame.
 */
#pragma once
// A tiny driving scene: a car with four wheels on flat ground, its pads under their own camera.
#include <memory>
#include <string>

#include "driving/CarController.h"
#include "driving/Rotation.h"
#include "driving/classes.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"
#include "levelflow/classes.h"
#include "tasks/earthworks/classes.h"

namespace mw::test {

// Other tests patch this text by searching for exact pieces of it, so its spacing and field order
// matter. The ground's top is at y = 0 (-0.5 plus half of 1), and the car's body box starts at
// 0.85, which leaves the wheels to carry it. The pads sit 200 below, well away from the road.
inline const char* kCarScene = R"({ "scene": "car", "objects": [
  { "name": "Ground", "transform": { "position": [0, -0.5, 0] },
    "components": [ { "type": "BoxCollider", "size": [400, 1, 400] } ] },
  { "name": "Pads", "layer": "UI", "transform": { "position": [0, -200, 0] }, "children": [
    { "name": "Cam", "transform": { "position": [0, 0, -5] },
      "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 2.4, "cullingMask": 32 } ] },
    { "name": "Gas", "layer": "UI", "transform": { "position": [0, -1.5, 0] },
      "components": [ { "type": "SpriteRenderer", "sprite": "gas", "size": [0.8, 1.2] },
                      { "type": "BoxCollider", "size": [0.8, 1.2, 0.2] } ] },
    { "name": "Brake", "layer": "UI", "transform": { "position": [0, 1.5, 0] },
      "components": [ { "type": "SpriteRenderer", "sprite": "brake", "size": [1, 0.7] },
                      { "type": "BoxCollider", "size": [1, 0.7, 0.2] } ] },
    { "name": "Gear", "layer": "UI", "transform": { "position": [0, 0, 0] },
      "components": [ { "type": "SpriteRenderer", "sprite": "gear_forward", "size": [0.7, 0.7] },
                      { "type": "BoxCollider", "size": [0.7, 0.7, 0.2] } ] } ] },
  { "name": "Car", "transform": { "position": [0, 0.05, 0] },
    "components": [
      { "type": "Rigidbody", "mass": 1000 },
      { "type": "BoxCollider", "center": [0, 1.2, 0], "size": [2, 0.8, 4] },
      { "type": "CarController", "wheels": ["Car/FL", "Car/FR", "Car/RL", "Car/RR"],
        "frdisks": ["Car/DiskL", "Car/DiskR"], "tyre": ["Car/DiskL", "Car/DiskR"], "enginePower": 1000,
        "GasPad": "Pads/Gas", "BreakPad": "Pads/Brake", "GearPad": "Pads/Gear", "hcamera": "Pads/Cam:Camera",
        "gearForward": "gear_forward", "gearReverse": "gear_reverse", "sound_carIdle": "engine" },
      { "type": "Rotation" } ],
    "children": [
      { "name": "FL", "transform": { "position": [-0.9, 0.7, 1.4] }, "components": [ { "type": "WheelCollider", "radius": 0.5 } ] },
      { "name": "FR", "transform": { "position": [0.9, 0.7, 1.4] }, "components": [ { "type": "WheelCollider", "radius": 0.5 } ] },
      { "name": "RL", "transform": { "position": [-0.9, 0.7, -1.4] }, "components": [ { "type": "WheelCollider", "radius": 0.5 } ] },
      { "name": "RR", "transform": { "position": [0.9, 0.7, -1.4] }, "components": [ { "type": "WheelCollider", "radius": 0.5 } ] },
      { "name": "DiskL", "transform": { "position": [-0.9, 0.5, 1.4] } },
      { "name": "DiskR", "transform": { "position": [0.9, 0.5, 1.4] } } ] } ] })";

// The static in an inline function is one object for the whole program, so the classes are
// registered once even when several test files call this.
inline void registerGame() {
  static bool done = false;
  if (done) return;
  done = true;
  registerLevelflowClasses();
  registerDrivingClasses();
  registerEarthworksClasses();
}

/// A runtime on `platform` with `scene` loaded and the level state reset.
inline std::unique_ptr<Runtime> makeRuntime(int platform, const std::string& scene = kCarScene) {
  // Registration has to come before loading, because the scene names its components by type.
  registerGame();
  resetLevelState();
  RuntimeOptions o;
  o.platform = platform;
  auto rt = std::make_unique<Runtime>(o);
  // Throws instead of asserting: the fatal test assertions need a function that returns void, and
  // this one returns the runtime.
  if (!rt->loadSceneJson(scene, "test scene")) throw std::runtime_error(rt->lastError());
  return rt;
}

// `name` must be a child of Car with a WheelCollider, as neither lookup is checked. The reference
// is good while the runtime and its car live.
inline WheelCollider& wheel(Runtime& rt, const char* name) {
  return *rt.find(std::string("Car/") + name)->getComponent<WheelCollider>();
}

}  // namespace mw::test
