#pragma once
// Draws ImGui's draw lists (the canvas UI, the GUI pass, the window's overlays) with the least
// work a software rasterizer can do for each quad: a texture read and blending only where the
// quad needs them. The kind of a quad rides in its texture id, so ImGui still merges
// neighbouring quads of one kind into one draw.
#include <imgui.h>

#include <cstdint>

namespace mw {

namespace uiTexture {

/// The GL texture name's room in an id; the bits above it say how the quad is drawn, in ids
/// that carry the mark (a plain GL name, such as ImGui's font, has none).
constexpr std::uintptr_t kNameBits = 0x00FFFFFF;
constexpr std::uintptr_t kMark = 0x40000000;
constexpr std::uintptr_t kFlat = 0x01000000;    // its colour alone: no texture read
constexpr std::uintptr_t kOpaque = 0x02000000;  // covers what is under it: no blending
constexpr std::uintptr_t kNoMips = 0x04000000;  // drawn near its size or larger: one level is enough

/// A quad of one colour.
ImTextureID flat(bool opaque);
/// A quad showing GL texture `gl`; `mipmapped` when it is drawn much smaller than the texture.
ImTextureID sprite(unsigned gl, bool mipmapped);

struct Kind {
  unsigned texture = 0;
  bool flat = false, opaque = false, noMips = false;
  bool operator==(const Kind&) const = default;
};
/// What an id says: a plain GL name (ImGui's own font, the overlays) is a blended sprite.
Kind kindOf(ImTextureID id);

}  // namespace uiTexture

class UiRenderer {
 public:
  /// Needs the current GL context; `gles`: the shaders get the ES version line.
  explicit UiRenderer(bool gles);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Into the bound framebuffer of `width` x `height` pixels.
  void render(const ImDrawData& data, int width, int height);
  /// Draw calls of the last render.
  int drawCalls() const { return drawCalls_; }

 private:
  struct Program {
    unsigned id = 0;
    int projection = -1;
  };
  Program& program(bool flat);
  void setUp(const ImDrawData& data, int width, int height);

  bool gles_;
  Program textured_, flat_;
  unsigned vao_ = 0, vbo_ = 0, ebo_ = 0, fontTexture_ = 0, smoothSampler_ = 0;
  float projection_[16]{};
  int drawCalls_ = 0;
};

}  // namespace mw
