#include "engine/platform/gamepads.h"

#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace mw {

namespace {

std::optional<PadButton> buttonFor(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return std::nullopt;
  }
}

std::optional<PadAxis> axisFor(Uint8 a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::TriggerLeft;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::TriggerRight;
    default: return std::nullopt;
  }
}

}  // namespace

// Pads already plugged in arrive as "added" events at the first poll, like later ones.
GamepadDevices::GamepadDevices() { started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

GamepadDevices::~GamepadDevices() {
  for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamepadDevices::handle(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which);
      if (!pad) {
        log(std::string("a game controller could not be opened: ") + SDL_GetError());
        return true;
      }
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (!open_.emplace(id, pad).second) {
        SDL_GameControllerClose(pad);  // the same pad announced twice
        return true;
      }
      const char* name = SDL_GameControllerName(pad);
      log(std::string("Game controller connected: ") + (name ? name : "unnamed"));
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = open_.find(ev.cdevice.which);
      if (it == open_.end()) return true;
      SDL_GameControllerClose(it->second);
      open_.erase(it);
      log("Game controller disconnected");
      if (open_.empty()) pad_.release();  // nothing stays held by a pad that is gone
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (auto a = axisFor(ev.caxis.axis)) pad_.setAxis(*a, static_cast<float>(ev.caxis.value) / 32767.0f);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto b = buttonFor(ev.cbutton.button)) pad_.setButton(*b, ev.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    default:
      return false;
  }
}

void GamepadDevices::flushTo(Input& in) {
  for (const InputEvent& e : pad_.takeEvents()) in.push(e);
}

bool GamepadDevices::rumble() {
  bool any = false;
  for (auto& [id, pad] : open_) any = SDL_GameControllerRumble(pad, 0xC000, 0xC000, 400) == 0 || any;
  return any;
}

}  // namespace mw
