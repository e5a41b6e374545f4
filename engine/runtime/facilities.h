#pragma once
// The engine facilities a runtime world gets, in one place.
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/engine_system.h"

namespace mw {

class GameObject;
class World;
struct InputEvent;

struct FacilityOptions {
  bool silentAudio = true;  // headless runs and tests never open a sound device
};

/// Registers every engine component class with the class registry (once per process).
void registerEngineClasses();
/// Installs input, physics, particles, audio and UI into `world`, in frame order.
void installEngineFacilities(World& world, const FacilityOptions& options);

/// Where a press on `object` lands, in bottom-up screen pixels: a UI rect's centre, or the
/// object's world position through the camera that renders it. False with `why` when the
/// object is not on screen or cannot be placed.
bool screenPositionOf(World& world, GameObject& object, vec2& out, std::string& why);

/// Hands one raw event to the world's input system; false when there is none.
bool deliverInput(World& world, const InputEvent& event);

}  // namespace mw
