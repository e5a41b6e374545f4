// SDL's own virtual game controller, plugged in, worked and pulled out while the game polls:
// its trigger, stick and buttons reach the input system as the keys they stand for.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/gamepads.h"

namespace mw {
namespace {

class VirtualPad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    devices = std::make_unique<GamepadDevices>();
    input = &installInput(world);
  }
  void TearDown() override {
    if (joystick) SDL_JoystickClose(joystick);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    devices.reset();
    SDL_Quit();
  }
  void plugIn() {
    index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
  }
  /// What the window's event loop does once a frame.
  void poll() {
    SDL_JoystickUpdate();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) devices->handle(ev);
    devices->flushTo(*input);
    world.step(1.0f / 60);
  }

  World world;
  Input* input = nullptr;
  std::unique_ptr<GamepadDevices> devices;
  int index = -1;
  SDL_Joystick* joystick = nullptr;
};

TEST_F(VirtualPad, ItsControlsArriveAsKeysAndUnpluggingLetsThemGo) {
  plugIn();
  poll();
  ASSERT_EQ(devices->connected(), 1) << "seen as a game controller when plugged in";

  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  poll();
  EXPECT_TRUE(input->key(Key::Up)) << "right trigger: gas";
  EXPECT_TRUE(input->key(Key::Left)) << "stick left: steer left";
  EXPECT_TRUE(input->keyDown(Key::R)) << "A: gear";
  EXPECT_LT(input->axisRaw("Horizontal"), 0);

  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
  poll();
  EXPECT_TRUE(input->keyUp(Key::R));
  EXPECT_TRUE(input->keyDown(Key::Escape)) << "Start: pause";
  devices->rumble();  // a virtual pad may have no motors: asking must not fail

  SDL_JoystickClose(joystick);
  joystick = nullptr;
  SDL_JoystickDetachVirtual(index);
  index = -1;
  poll();
  EXPECT_EQ(devices->connected(), 0);
  EXPECT_FALSE(input->key(Key::Up)) << "a pad pulled out holds nothing";
  EXPECT_FALSE(input->key(Key::Left));
  EXPECT_FALSE(input->key(Key::Escape));
}

}  // namespace
}  // namespace mw
