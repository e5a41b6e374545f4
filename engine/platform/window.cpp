#include "engine/platform/window.h"

#include <SDL.h>
#include "engine/render/gl.h"
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/input/input.h"
#include "engine/platform/gamepads.h"
#include "engine/platform/ui_renderer.h"
#include "engine/platform/window_ui.h"
#include "engine/render/gl_renderer.h"

namespace mw {
namespace {

// Used for the sleep in present, and as the notice countdown step when no frame time has been
// measured yet.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr float kNoticeSeconds = 6;  // a notice for the player stays this long, then fades
const char* kUiFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Scancodes name physical key positions, so W, A, S and D keep their place on other keyboard
// layouts. Keys without an entry give nullopt, and pollEvents then sends nothing for them.
std::optional<Key> keyFor(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Escape;  // the Android back key
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN: return Key::Return;
    case SDL_SCANCODE_F3: return Key::F3;
    // Q and E stand in for tilting, which a desktop without an accelerometer cannot supply.
    case SDL_SCANCODE_Q: return Key::TiltLeft;
    case SDL_SCANCODE_E: return Key::TiltRight;
    case SDL_SCANCODE_R: return Key::R;
    case SDL_SCANCODE_H: return Key::H;
    case SDL_SCANCODE_C: return Key::C;
    case SDL_SCANCODE_M: return Key::M;
    case SDL_SCANCODE_I: return Key::I;
    case SDL_SCANCODE_K: return Key::K;
    default: return std::nullopt;
  }
}

// Starting on X, SDL opens the input method, which reads the locale's whole compose table
// (thousands of lines: some 15 ms on the way to the first frame) for typing accented
// letters, which the game never asks for. While SDL starts, the table is an
// empty one, unless the player chose one; the setting is taken back afterwards, so programs the
// game opens (a browser for a link) do not inherit it.
struct ComposeTableSkipped {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
  bool set = !std::getenv("XCOMPOSEFILE") && setenv("XCOMPOSEFILE", "/dev/null", 0) == 0;
  ~ComposeTableSkipped() {
    if (set) unsetenv("XCOMPOSEFILE");
  }
#endif
};

// SDL counts left, middle, right as 1, 2, 3, while the engine's input gets 0 for left, 1 for right
// and 2 for middle. Extra buttons fall into the default and act as the left one.
int mouseButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return 0;
  }
}

}  // namespace

glm::u8vec4 Pixels::at(int x, int y) const {
  // Coordinates outside the picture read as transparent black, so callers may probe past the
  // edges.
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  // Four bytes per pixel, rows without padding: in a picture 4 wide, (1, 2) starts at byte (2 * 4
  // + 1) * 4 = 36.
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

bool Pixels::savePng(const std::filesystem::path& file) const {
  if (width <= 0 || height <= 0) return false;
  // PNG rows run top to bottom and GL rows bottom to top, so the copy reverses them: with height
  // 3, output row 0 comes from input row 2.
  std::vector<std::uint8_t> flipped(rgba.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(&rgba[static_cast<std::size_t>(height - 1 - y) * row], row, &flipped[static_cast<std::size_t>(y) * row]);
  if (file.has_parent_path()) {
    std::error_code ec;
    // The error code is ignored on purpose of flow: if the folder cannot be made, the write below
    // fails and returns false.
    std::filesystem::create_directories(file.parent_path(), ec);
  }
  return stbi_write_png(file.string().c_str(), width, height, 4, flipped.data(), static_cast<int>(row)) != 0;
}

struct GameWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  SDL_Haptic* haptic = nullptr;
  SDL_Sensor* accelerometer = nullptr;
  std::unique_ptr<GamepadDevices> gamepads;
  std::unique_ptr<VirtualGamepad> virtualPad;  // goes before the devices that see it
  bool imgui = false;
  ImFont* font = nullptr;
  std::map<SDL_FingerID, int> fingers;
  std::chrono::steady_clock::time_point lastPresent = std::chrono::steady_clock::now();
  std::unique_ptr<GlRenderer> pendingRenderer;
  std::unique_ptr<UiRenderer> ui;
  bool pace = true;
  float fps = 0;
  std::string notice;  // shown for a while, then it fades
  float noticeLeft = 0;
  std::shared_ptr<int> contextAlive = std::make_shared<int>(0);
};

GameWindow::GameWindow(const WindowOptions& o) : impl_(std::make_unique<Impl>()) {
  impl_->pace = o.pace;
#ifdef __EMSCRIPTEN__
  // Keys reach the game while its canvas has the focus, not while the page's buttons do.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
#endif
  if (!o.videoDriver.empty()) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, o.videoDriver.c_str(), SDL_HINT_OVERRIDE);
  bool started = false;
  {
    [[maybe_unused]] const ComposeTableSkipped skipped;
    started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
  }
  if (!started) {
    error_ = std::string("cannot start SDL video: ") + SDL_GetError();
    return;
  }
  SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_SENSOR);  // optional: absent on most desktops
  // The virtual pad is worked by the game's own script or bot: its events count whichever
  // window has the focus (SDL drops a pad's events otherwise).
  if (o.virtualPad) SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  impl_->gamepads = std::make_unique<GamepadDevices>();
  if (o.virtualPad) {
    impl_->virtualPad = std::make_unique<VirtualGamepad>();
    if (!impl_->virtualPad->ok()) impl_->virtualPad.reset();
  }

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  // Desktop GL 3.3 core first, then GLES 3.0 (phones, EGL-only systems).
  struct Attempt {
    int profile, major, minor;
    bool gles;
  };
  for (Attempt a : {Attempt{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}, Attempt{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}}) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    impl_->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!impl_->window) {
      error_ = std::string("cannot open a window: ") + SDL_GetError();
      continue;
    }
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (impl_->context) {
      gles_ = a.gles;
      break;
    }
    error_ = std::string("cannot make a GL context: ") + SDL_GetError();
    SDL_DestroyWindow(impl_->window);
    impl_->window = nullptr;
  }
  if (!impl_->context) return;
  SDL_GL_MakeCurrent(impl_->window, impl_->context);
  error_.clear();

  // Under Xvfb and on some drivers vsync cannot be set: we pace frames ourselves then.
  vsync_ = o.pace && SDL_GL_SetSwapInterval(1) == 0;
  if (!o.pace) SDL_GL_SetSwapInterval(0);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  // Latin and the two stars of the level selection and the result panel.
  static const ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x2605, 0x2606, 0};
  if (std::filesystem::exists(kUiFont)) impl_->font = io.Fonts->AddFontFromFileTTF(kUiFont, 32.0f, nullptr, kGlyphs);
  if (!impl_->font) impl_->font = io.Fonts->AddFontDefault();
  if (ImGui_ImplSDL2_InitForOpenGL(impl_->window, impl_->context)) {
    impl_->ui = std::make_unique<UiRenderer>(gles_);
    impl_->imgui = true;
  } else {
    log("the UI cannot be drawn: the GUI backend did not start");
  }

  if (SDL_NumHaptics() > 0) impl_->haptic = SDL_HapticOpen(0);
  if (impl_->haptic && SDL_HapticRumbleInit(impl_->haptic) != 0) {
    SDL_HapticClose(impl_->haptic);
    impl_->haptic = nullptr;
  }
  for (int i = 0; i < SDL_NumSensors(); ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
      impl_->accelerometer = SDL_SensorOpen(i);
      break;
    }
  impl_->pendingRenderer = std::make_unique<GlRenderer>(gles_, impl_->contextAlive);
  renderer_ = impl_->pendingRenderer.get();
  ok_ = true;
}

GameWindow::~GameWindow() {
  impl_->ui.reset();  // its GL objects go while the context lives
  if (impl_->imgui) ImGui_ImplSDL2_Shutdown();
  if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
  impl_->pendingRenderer.reset();  // GL objects go while the context lives
  impl_->contextAlive.reset();
  if (impl_->accelerometer) SDL_SensorClose(impl_->accelerometer);
  if (impl_->haptic) SDL_HapticClose(impl_->haptic);
  if (impl_->context) SDL_GL_DeleteContext(impl_->context);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  impl_->virtualPad.reset();
  impl_->gamepads.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_HAPTIC | SDL_INIT_SENSOR);
}

VirtualGamepad* GameWindow::virtualPad() const { return impl_->virtualPad.get(); }

int GameWindow::drawableWidth() const {
  int w = 0, h = 0;
  if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return w;
}

int GameWindow::drawableHeight() const {
  int w = 0, h = 0;
  if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return h;
}

void GameWindow::attach(World& world) {
  if (!ok_) return;
  world.setScreenSize(drawableWidth(), drawableHeight());
  RenderSystem& rs = installRenderer(world);
  if (impl_->pendingRenderer) rs.setBackend(std::move(impl_->pendingRenderer));
  if (Input* in = world.system<Input>()) {
    SDL_Haptic* haptic = impl_->haptic;
    GamepadDevices* pads = impl_->gamepads.get();  // lives as long as the window
    in->setVibrateHandler([haptic, pads] {
      if (pads && pads->rumble()) return true;
      return haptic && SDL_HapticRumblePlay(haptic, 0.75f, 400) == 0;
    });
    in->setOpenURLHandler([](const std::string& url) {
      if (SDL_OpenURL(url.c_str()) != 0) log("cannot open " + url + ": " + SDL_GetError());
    });
  }
}

void GameWindow::pollEvents(World& world) {
  Input* in = world.system<Input>();
  int winW = 1, winH = 1;
  SDL_GetWindowSize(impl_->window, &winW, &winH);
  const float sx = static_cast<float>(drawableWidth()) / static_cast<float>(std::max(winW, 1));
  const float sy = static_cast<float>(drawableHeight()) / static_cast<float>(std::max(winH, 1));
  const float h = static_cast<float>(drawableHeight());
  const bool android = world.platform() == kPlatformAndroid;
  auto push = [&](InputEvent e) {
    if (in) in->push(e);
  };
  auto pointer = [&](int x, int y) { return vec2(static_cast<float>(x) * sx, h - static_cast<float>(y) * sy); };

  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (impl_->imgui) ImGui_ImplSDL2_ProcessEvent(&ev);
    if (impl_->gamepads && impl_->gamepads->handle(ev)) continue;
    switch (ev.type) {
      case SDL_QUIT: push({InputEvent::Kind::Quit}); break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE) push({InputEvent::Kind::Quit});
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST && in) in->releaseAll();
        break;
      // Touch-made mouse events are skipped: on Android the input system turns the
      // mouse into touch 0 itself, and the real finger events below carry touches.
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (ev.button.which == SDL_TOUCH_MOUSEID && android) break;
        InputEvent e{ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp};
        e.position = pointer(ev.button.x, ev.button.y);
        e.button = mouseButton(ev.button.button);
        push(e);
        break;
      }
      case SDL_MOUSEMOTION: {
        if (ev.motion.which == SDL_TOUCH_MOUSEID && android) break;
        InputEvent e{InputEvent::Kind::MouseMove};
        e.position = pointer(ev.motion.x, ev.motion.y);
        push(e);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (!android) break;  // the desktop paths read the mouse SDL makes from touches
        auto [it, fresh] = impl_->fingers.try_emplace(ev.tfinger.fingerId, 0);
        if (fresh) {  // the smallest free index, as phones number touches
          int slot = 0;
          for (bool taken = true; taken; ++slot) {
            taken = false;
            for (auto& [id, s] : impl_->fingers)
              if (id != ev.tfinger.fingerId && s == slot) taken = true;
            if (!taken) break;
          }
          it->second = slot;
        }
        InputEvent e{ev.type == SDL_FINGERDOWN   ? InputEvent::Kind::TouchBegan
                     : ev.type == SDL_FINGERUP ? InputEvent::Kind::TouchEnded
                                               : InputEvent::Kind::TouchMoved};
        e.finger = it->second;
        e.position = vec2(ev.tfinger.x * static_cast<float>(drawableWidth()), h - ev.tfinger.y * h);
        push(e);
        if (ev.type == SDL_FINGERUP) impl_->fingers.erase(it);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (ev.key.repeat) break;
        if (ev.type == SDL_KEYDOWN && ev.key.keysym.scancode == SDL_SCANCODE_F3) overlay_ = !overlay_;
        if (auto k = keyFor(ev.key.keysym.scancode)) {
#ifdef __EMSCRIPTEN__
          // Escape is a phone's back key, which leaves a level at once; a browser has no back
          // key, and a keyboard's Escape on a touch screen must not do that.
          if (android && *k == Key::Escape) break;
#endif
          InputEvent e{ev.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp};
          e.key = *k;
          push(e);
        }
        break;
      }
      case SDL_SENSORUPDATE:
        if (impl_->accelerometer && ev.sensor.which == SDL_SensorGetInstanceID(impl_->accelerometer)) {
          InputEvent e{InputEvent::Kind::Tilt};
          e.tilt = vec3(ev.sensor.data[0], ev.sensor.data[1], ev.sensor.data[2]) / SDL_STANDARD_GRAVITY;
          push(e);
        }
        break;
      default: break;
    }
  }
  if (in && impl_->gamepads) impl_->gamepads->flushTo(*in);
  world.setScreenSize(drawableWidth(), drawableHeight());
}

void GameWindow::drawOverlays(World& world, float frameSeconds) {
  if (!impl_->imgui) return;
  if (frameSeconds > 0) impl_->fps = impl_->fps == 0 ? 1 / frameSeconds : impl_->fps * 0.9f + 0.1f / frameSeconds;
  ImGui_ImplSDL2_NewFrame();
  // XTEST motion (xdotool) does not refresh SDL's global mouse state that the backend reads.
  if (SDL_GetMouseFocus() == impl_->window) {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    ImGui::GetIO().MousePos = ImVec2(static_cast<float>(x), static_cast<float>(y));
  }
  ImGui::NewFrame();
  int winW = 1, winH = 1;
  SDL_GetWindowSize(impl_->window, &winW, &winH);
  // ImGui works in window units; our draws are in drawable pixels.
  vec2 toWindow(static_cast<float>(winW) / static_cast<float>(std::max(drawableWidth(), 1)),
                static_cast<float>(winH) / static_cast<float>(std::max(drawableHeight(), 1)));
  drawUi(world, *renderer(), impl_->font, toWindow);
  if (overlay_) drawTimingOverlay(world, impl_->fps, renderer()->stats(), impl_->ui->drawCalls(), times_);
  if (std::string n = world.settings().takeSaveNotice(); !n.empty()) {
    impl_->notice = std::move(n);
    impl_->noticeLeft = kNoticeSeconds;
  }
  if (impl_->noticeLeft > 0) {
    drawNotice(impl_->notice, std::min(1.0f, impl_->noticeLeft));
    impl_->noticeLeft -= frameSeconds > 0 ? frameSeconds : static_cast<float>(kFrameSeconds);
  }
  ImGui::Render();
  impl_->ui->render(*ImGui::GetDrawData(), drawableWidth(), drawableHeight());
}

// Call before present: the back buffer's contents are undefined after a swap. The window's GL
// context must be current.
Pixels GameWindow::readPixels() const {
  Pixels p;
  p.width = drawableWidth();
  p.height = drawableHeight();
  p.rgba.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
  return p;
}

void GameWindow::present() {
#ifdef __EMSCRIPTEN__
  // The browser shows the frame when the frame function returns, paced by its animation frame.
  times_.rendererWait = 0;
  times_.idle = 0;
  return;
#endif
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  // Finished, not queued: the frame counts once the renderer has drawn it.
  glFinish();
  SDL_GL_SwapWindow(impl_->window);
  auto shown = Clock::now();
  times_.rendererWait = std::chrono::duration<float, std::milli>(shown - start).count();
  if (impl_->pace && !vsync_) {
    auto next = impl_->lastPresent + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                         std::chrono::duration<double>(kFrameSeconds));
    auto now = std::chrono::steady_clock::now();
    if (next > now) std::this_thread::sleep_until(next);
    else next = now;  // behind: do not try to catch up
    impl_->lastPresent = next;
  } else {
    impl_->lastPresent = std::chrono::steady_clock::now();
  }
  times_.idle = std::chrono::duration<float, std::milli>(Clock::now() - shown).count();
}

void GameWindow::followCursor(World& world) {
  Input* in = world.system<Input>();
  if (in && in->cursorVisible() != (SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE))
    SDL_ShowCursor(in->cursorVisible() ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace mw
