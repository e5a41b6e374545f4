/*
 * Draws ImGui's command lists with GL, changing state only where one command's kind differs from
 * the last. The kind is packed into the texture id by `flat` and `sprite` and unpacked by `kindOf`
 * in the render loop, which picks program, blending, texture and sampler from it. `setUp` fixes
 * the state shared by a whole frame and stores the projection, which programs created later in
 * that frame pick up. Construction needs a current GL context and an ImGui context whose fonts are
 * already added, because the atlas is uploaded there.
 */
#include "engine/platform/ui_renderer.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/render/gl.h"
#include "engine/render/shader_build.h"

namespace mw {

namespace uiTexture {

ImTextureID flat(bool opaque) { return reinterpret_cast<ImTextureID>(kMark | kFlat | (opaque ? kOpaque : 0)); }

// Texture 5 drawn near its size becomes 0x44000005, and drawn much smaller 0x40000005.
ImTextureID sprite(unsigned gl, bool mipmapped) {
  const auto name = static_cast<std::uintptr_t>(gl);
  if (name > kNameBits) return reinterpret_cast<ImTextureID>(name);  // no room for the kind: drawn the safe way
  return reinterpret_cast<ImTextureID>(kMark | name | (mipmapped ? 0 : kNoMips));
}

Kind kindOf(ImTextureID id) {
  const auto v = reinterpret_cast<std::uintptr_t>(id);
  const std::uintptr_t ours = kMark | kFlat | kOpaque | kNoMips | kNameBits;
  // Without the mark, or with a bit outside the known ones, the whole value is taken as a GL name:
  // 5 is texture 5, blended, with its own filtering. 0x44000005 is also texture 5, but with
  // `noMips` set.
  if (!(v & kMark) || (v & ~ours)) return {static_cast<unsigned>(v), false, false, false};
  return {static_cast<unsigned>(v & kNameBits), (v & kFlat) != 0, (v & kOpaque) != 0, (v & kNoMips) != 0};
}

}  // namespace uiTexture

namespace {

// The version line is put in front by `program`. Locations 0, 1 and 2 have to match the attribute
// pointers set in `render`.
const char* kVertex = R"(
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;
uniform mat4 projection;
out vec2 vUv;
out vec4 vColour;
void main() {
  vUv = uv;
  vColour = colour;
  gl_Position = projection * vec4(position, 0.0, 1.0);
}
)";

// ES fragment shaders need a default float precision; desktop GLSL accepts the line without
// effect.
const char* kTextured = R"(
precision mediump float;
uniform sampler2D image;
in vec2 vUv;
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour * texture(image, vUv); }
)";

const char* kFlat = R"(
precision mediump float;
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; }
)";


}  // namespace

UiRenderer::UiRenderer(bool gles) : gles_(gles) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  // The same vertex layout for every list: only the offset of a command's vertices moves.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The index buffer binding is part of the vertex array's state, so `render` gets it back by
  // binding `vao_` alone. The GL_ARRAY_BUFFER binding is not, and is made again there.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  for (unsigned a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
  glBindVertexArray(0);

  // Sprites drawn at about their size or larger read one level (far cheaper on a software
  // rasterizer than blending two levels, and the same picture when magnified).
  glGenSamplers(1, &smoothSampler_);
  // While bound to a unit, a sampler object overrides the texture's own filter and wrap settings,
  // so the sprite's texture need not be changed.
  glSamplerParameteri(smoothSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(smoothSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(smoothSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(smoothSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  ImGuiIO& io = ImGui::GetIO();
  io.BackendRendererName = "marlowick";
  // Tells ImGui that `VtxOffset` is honoured, so a list can pass 65536 vertices even with 16-bit
  // indices.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  // Sampled as sprites drawn near their size are (one level, linear, clamped) and, like them,
  // with a chain of levels, which it never reads: the software rasterizer compiles a shader
  // variant for each way of sampling, and the first frame's text then shares the sprites'.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // Halves each side, never below 1, until both are 1: a 512x64 atlas gets nine more levels, from
  // 256x32 down to 1x1. The null data only reserves storage.
  for (int level = 1, lw = w, lh = h; lw > 1 || lh > 1; ++level) {
    lw = std::max(1, lw / 2);
    lh = std::max(1, lh / 2);
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, lw, lh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(fontTexture_)));
}

UiRenderer::~UiRenderer() {
  for (Program* p : {&textured_, &flat_})
    if (p->id) glDeleteProgram(p->id);
  glDeleteTextures(1, &fontTexture_);
  glDeleteSamplers(1, &smoothSampler_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ebo_);
  glDeleteVertexArrays(1, &vao_);
  // The atlas outlives this object, so it must not keep the deleted texture's name; the check
  // covers an ImGui context that is already gone.
  if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
}

// Each is made the first time a quad of its kind is drawn.
UiRenderer::Program& UiRenderer::program(bool flat) {
  Program& p = flat ? flat_ : textured_;
  if (p.id) return p;
  const std::string version = gles_ ? "#version 300 es\n" : "#version 330 core\n";
  unsigned vs = compileShader(GL_VERTEX_SHADER, version + kVertex, "UI");
  unsigned fs = compileShader(GL_FRAGMENT_SHADER, version + (flat ? kFlat : kTextured), "UI");
  p.id = linkShaders(vs, fs, "UI");
  p.projection = glGetUniformLocation(p.id, "projection");
  // `setUp` uploads the projection only to programs that exist by then, so one made in mid-frame
  // has to take the stored matrix here.
  glUseProgram(p.id);
  if (!flat) glUniform1i(glGetUniformLocation(p.id, "image"), 0);
  glUniformMatrix4fv(p.projection, 1, GL_FALSE, projection_);
  return p;
}

void UiRenderer::setUp(const ImDrawData& data, int width, int height) {
  glViewport(0, 0, width, height);
  glEnable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors so that coverage adds up in the framebuffer: 0.5 over 0.5 gives
  // 0.75, where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
  const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
  // Column-major, with y flipped because ImGui counts downwards. For an 800x600 display at the
  // origin, x 0 and 800 map to -1 and 1, y 0 and 600 to 1 and -1.
  const float m[16] = {2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t), 0, 1};
  std::copy(m, m + 16, projection_);
  for (Program* p : {&textured_, &flat_}) {
    if (!p->id) continue;
    glUseProgram(p->id);
    glUniformMatrix4fv(p->projection, 1, GL_FALSE, projection_);
  }
  glBindVertexArray(vao_);
}

void UiRenderer::render(const ImDrawData& data, int width, int height) {
  // Reset before the early return, so a frame with nothing to draw reports zero calls.
  drawCalls_ = 0;
  if (width <= 0 || height <= 0 || data.CmdListsCount == 0) return;
  setUp(data, width, height);
  using uiTexture::Kind;
  // Nothing is taken for granted at the start: the first command sets every part of the state.
  bool first = true;
  Kind current;
  const ImVec2 clipOff = data.DisplayPos, clipScale = data.FramebufferScale;
  constexpr GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                 list.VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                 list.IdxBuffer.Data, GL_STREAM_DRAW);
    // A value no real offset has, so the first drawn command of each list sets the attribute
    // pointers.
    unsigned vertexOffset = ~0u;
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback) {
        if (cmd.UserCallback == ImDrawCallback_ResetRenderState) {
          setUp(data, width, height);
          first = true;
        } else {
          // Tracked state is kept across other callbacks, so one that changes GL state needs a
          // reset command after it.
          cmd.UserCallback(&list, &cmd);
        }
        continue;
      }
      const float x0 = (cmd.ClipRect.x - clipOff.x) * clipScale.x, y0 = (cmd.ClipRect.y - clipOff.y) * clipScale.y;
      const float x1 = (cmd.ClipRect.z - clipOff.x) * clipScale.x, y1 = (cmd.ClipRect.w - clipOff.y) * clipScale.y;
      // An empty clip rectangle draws nothing, and GL rejects a negative scissor size.
      if (x1 <= x0 || y1 <= y0) continue;
      // GL's scissor counts from the bottom: in a 600 pixel high target, a clip from y 20 to 100
      // starts at 500 and is 80 high.
      glScissor(static_cast<int>(x0), static_cast<int>(static_cast<float>(height) - y1), static_cast<int>(x1 - x0),
                static_cast<int>(y1 - y0));
      const Kind kind = uiTexture::kindOf(cmd.GetTexID());
      if (first || kind.flat != current.flat) glUseProgram(program(kind.flat).id);
      if (first || kind.opaque != current.opaque) {
        if (kind.opaque) glDisable(GL_BLEND);
        else glEnable(GL_BLEND);
      }
      if (!kind.flat) {
        // A flat quad's kind holds texture 0, not what is still bound, so the first sprite after
        // one binds its texture and sampler again.
        if (first || current.flat || kind.texture != current.texture) glBindTexture(GL_TEXTURE_2D, kind.texture);
        if (first || current.flat || kind.noMips != current.noMips) glBindSampler(0, kind.noMips ? smoothSampler_ : 0);
      }
      first = false;
      current = kind;
      if (cmd.VtxOffset != vertexOffset) {
        vertexOffset = cmd.VtxOffset;
        // Indices count from the command's `VtxOffset`, so the pointers move by that many
        // vertices: at 20 bytes each, offset 1000 starts at byte 20000. ES 3.0 has no draw call
        // with a base vertex.
        const auto base = static_cast<std::uintptr_t>(vertexOffset) * sizeof(ImDrawVert);
        constexpr auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ImDrawVert, pos)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ImDrawVert, uv)));
        // Normalized: the four colour bytes reach the shader as 0 to 1.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(base + offsetof(ImDrawVert, col)));
      }
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                     reinterpret_cast<void*>(static_cast<std::uintptr_t>(cmd.IdxOffset) * sizeof(ImDrawIdx)));
      ++drawCalls_;
    }
  }
  // The world's renderer sets what it needs; these it takes as left at their defaults.
  glBindSampler(0, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  // Unbound so that an index buffer bound later by other code does not replace the one held in
  // `vao_`.
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace mw
