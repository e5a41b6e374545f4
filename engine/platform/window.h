#pragma once
// The game window: SDL2 + OpenGL, the GL renderer, the UI and GUI-pass drawing (Dear ImGui),
// the F3 overlay, frame pacing and screenshots.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace mw {

class GlRenderer;
class VirtualGamepad;

/// The window's own parts of a frame, beside the world's stages; with them they add up to
/// the frame. Milliseconds of the last finished frame.
struct WindowFrameTimes {
  float events = 0;         // SDL events to the input system
  float ui = 0;             // canvas, GUI pass and overlay, built and handed to GL
  float rendererWait = 0;   // until the renderer has finished the frame and it is shown
  float idle = 0;           // pacing to 60 fps
  float frame = 0;          // the whole frame, start to start
};

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  /// Write frame `screenshotFrame` (counting from 1) to this PNG, then end the run.
  std::filesystem::path screenshot;
  int screenshotFrame = 1;
  /// End after this many frames (0: run until the game quits).
  int maxFrames = 0;
  /// Hold 60 frames per second (vsync, or our own pacing where vsync is not available).
  bool pace = true;
  /// At the end, log how long frames took (without the pacing), so a run can be measured.
  bool reportFrameTimes = false;
  /// SDL video driver to use ("x11", "offscreen"); empty: SDL's choice.
  std::string videoDriver;
  bool hidden = false;
  /// Attach a game controller of our own (SDL's virtual one) that `virtualPad()` works.
  bool virtualPad = false;
  std::string title = "Marlowick";
};

/// Pixels read back from the window, rows bottom to top as GL gives them.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  /// The colour at (x, y) in bottom-up pixels.
  glm::u8vec4 at(int x, int y) const;
  /// Writes a PNG (top row first); false on failure.
  bool savePng(const std::filesystem::path& file) const;
};

class GameWindow {
 public:
  explicit GameWindow(const WindowOptions& options);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  /// False when no window or GL context could be made (see `error`).
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  bool gles() const { return gles_; }

  /// Gives `world` the GL renderer and this window's size.
  void attach(World& world);
  /// Hands SDL's events to the world's input (mouse, touches, keys, tilt, close).
  void pollEvents(World& world);
  /// Draws the canvas UI, the GUI pass and the overlay over the rendered frame.
  void drawOverlays(World& world, float frameSeconds);
  /// Shows the frame (and paces it to 60 fps when asked).
  void present();
  /// Shows or hides the mouse pointer as the game asks.
  void followCursor(World& world);
  Pixels readPixels() const;
  int drawableWidth() const;
  int drawableHeight() const;
  bool overlayShown() const { return overlay_; }
  WindowFrameTimes& frameTimes() { return times_; }
  GlRenderer* renderer() const { return renderer_; }
  /// The virtual game controller asked for in the options; nullptr when none.
  VirtualGamepad* virtualPad() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool ok_ = false;
  bool gles_ = false;
  bool overlay_ = false;
  bool vsync_ = false;
  std::string error_;
  GlRenderer* renderer_ = nullptr;
  WindowFrameTimes times_;
};

}  // namespace mw
