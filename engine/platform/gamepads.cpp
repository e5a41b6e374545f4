/*
 * Links SDL's game controllers with the one `Gamepad` state the game reads. Controller events
 * enter through `handle`, which keeps the map of open pads and writes buttons and axes into the
 * shared `pad_`; `flushTo` then drains the resulting events into `Input`, so it belongs after the
 * event loop. The virtual pad runs the other way, turning engine buttons and axes into SDL's ids,
 * and its input comes back through `handle` like a real pad's. The two pairs of lookup functions
 * therefore have to mirror each other.
 */
#include "engine/platform/gamepads.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace mw {

namespace {

// Buttons without a case give nullopt, and `handle` then swallows the event without touching the
// pad state.
std::optional<PadButton> buttonFor(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    default: return std::nullopt;
  }
}

std::optional<PadAxis> axisFor(Uint8 a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::TriggerLeft;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::TriggerRight;
    default: return std::nullopt;
  }
}

// Inverse of `buttonFor`: a button added to one switch needs its case in the other, or the virtual
// pad cannot deliver it.
SDL_GameControllerButton sdlButton(PadButton b) {
  switch (b) {
    case PadButton::A: return SDL_CONTROLLER_BUTTON_A;
    case PadButton::B: return SDL_CONTROLLER_BUTTON_B;
    case PadButton::Y: return SDL_CONTROLLER_BUTTON_Y;
    case PadButton::Start: return SDL_CONTROLLER_BUTTON_START;
    case PadButton::DpadLeft: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case PadButton::DpadRight: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    case PadButton::DpadUp: return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case PadButton::DpadDown: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    default: return SDL_CONTROLLER_BUTTON_INVALID;
  }
}

SDL_GameControllerAxis sdlAxis(PadAxis a) {
  switch (a) {
    case PadAxis::LeftX: return SDL_CONTROLLER_AXIS_LEFTX;
    case PadAxis::LeftY: return SDL_CONTROLLER_AXIS_LEFTY;
    case PadAxis::TriggerLeft: return SDL_CONTROLLER_AXIS_TRIGGERLEFT;
    case PadAxis::TriggerRight: return SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    default: return SDL_CONTROLLER_AXIS_INVALID;
  }
}

}  // namespace

// Pads already plugged in arrive as "added" events at the first poll, like later ones.
GamepadDevices::GamepadDevices() { started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

GamepadDevices::~GamepadDevices() {
  // Pads are closed before the subsystem that owns them is shut down.
  for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// True means the event was a controller's, even if it changed nothing; the window's loop then
// skips its own handling.
bool GamepadDevices::handle(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which);
      if (!pad) {
        log(std::string("a game controller could not be opened: ") + SDL_GetError());
        return true;
      }
      // An added event carries a device index, a removed one an instance id. The map is keyed by
      // instance id so that removal can find the pad.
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
      // Full right, 32767, becomes 1.0 and 16384 about 0.5; SDL's lowest value, -32768, lands just
      // past -1.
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

VirtualGamepad::VirtualGamepad() {
  // With as many axes and buttons as SDL's controller enums have, those enum values serve directly
  // as joystick indexes in the setters.
  index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                     SDL_CONTROLLER_BUTTON_MAX, 0);
  if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
  if (!joystick_) log(std::string("no virtual game controller: ") + SDL_GetError());
}

VirtualGamepad::~VirtualGamepad() {
  if (joystick_) SDL_JoystickClose(joystick_);
  if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
}

void VirtualGamepad::setButton(PadButton b, bool down) {
  if (joystick_ && sdlButton(b) != SDL_CONTROLLER_BUTTON_INVALID)
    SDL_JoystickSetVirtualButton(joystick_, sdlButton(b), down ? 1 : 0);
}

void VirtualGamepad::setAxis(PadAxis a, float value) {
  if (!joystick_ || sdlAxis(a) == SDL_CONTROLLER_AXIS_INVALID) return;
  // The clamp keeps the product inside a Sint16: 1 gives 32767, 0.5 gives 16384, and 3 is sent as
  // 1.
  const float v = std::clamp(value, -1.0f, 1.0f);
  SDL_JoystickSetVirtualAxis(joystick_, sdlAxis(a), static_cast<Sint16>(std::lround(v * 32767.0f)));
}

bool GamepadDevices::rumble() {
  bool any = false;
  // The rumble call stands left of `||` so that every pad gets it; the other way round, the first
  // success would skip the rest. Both motors run at about three quarters strength for 400 ms.
  for (auto& [id, pad] : open_) any = SDL_GameControllerRumble(pad, 0xC000, 0xC000, 400) == 0 || any;
  return any;
}

}  // namespace mw
