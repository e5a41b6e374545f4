#pragma once
// Draws the canvas UI and the GUI pass with Dear ImGui, and the F3 timing overlay.
#include "engine/core/world.h"
#include "engine/render/gl_renderer.h"

struct ImFont;

namespace mw {

/// Canvas elements, then the GUI pass on top. `toWindow` scales drawable pixels to ImGui units.
void drawUi(World& world, GlRenderer& renderer, ImFont* font, vec2 toWindow);
struct WindowFrameTimes;

/// FPS, draw calls (the world's, and the UI's of the last frame) and the time of each frame
/// stage, the world's and the window's.
void drawTimingOverlay(World& world, float fps, const GlStats& stats, int uiDrawCalls, const WindowFrameTimes& window);
/// A one-line notice for the player across the top of the screen ("Progress cannot be saved: ...").
void drawNotice(const std::string& text, float alpha);

}  // namespace mw
