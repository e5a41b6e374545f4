#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>

#include "engine/render/gl.h"
#include <glm/gtc/matrix_transform.hpp>
#include <stb_truetype.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/frustum.h"
#include "engine/render/mesh.h"
#include "engine/render/raster_workers.h"
#include "engine/render/shader_build.h"
#include "engine/render/sprite_sampling.h"
#include "engine/render/textures.h"

namespace mw {
namespace {

// One vertex shader for every program, handing each fragment shader what it reads. Every
// vertex is lit, for a fraction of the work of lighting each pixel: a flat-faced shape keeps
// one colour per face (vFlatLit), which is what per-pixel lighting gives it; a round one blends
// its vertices' colours (vSmoothLit), which under diffuse light alone looks as per-pixel
// lighting does; textured things take the blended colour, which over a flat face is the same.
// VARYING(n) places an output where a separately compiled fragment stage looks for it.
const char* kVertexShader = R"(
#ifdef SEPARATE_STAGES
out gl_PerVertex { vec4 gl_Position; };
#endif
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUvRect;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLit;
VARYING(0) flat out vec4 vFlatLit;
VARYING(1) out vec4 vSmoothLit;
VARYING(2) out vec2 vUv;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  gl_Position = uViewProj * (model * vec4(aPos, 1.0));
  vec4 c = iColor;
  if (uLit > 0.5) {
    // The inverse transpose of the 3x3 part: the same normal for a fraction of a 4x4 inverse.
    vec3 normal = transpose(inverse(mat3(model))) * aNormal;
    float d = max(dot(normalize(normal), -uLightDir), 0.0);
    c.rgb *= uAmbient + uLightColor * d;
  }
  vFlatLit = c;
  vSmoothLit = c;
  // Texture rows are stored top first.
  vUv = iUvRect.xy + vec2(aUv.x, 1.0 - aUv.y) * iUvRect.zw;
}
)";

// Textured, text and see-through things.
const char* kTexturedFragmentShader = R"(
uniform sampler2D uTex;
uniform float uFont;
VARYING(1) in vec4 vSmoothLit;
VARYING(2) in vec2 vUv;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTex, vUv);
  if (uFont > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
  vec4 c = t * vSmoothLit;
  if (c.a < 0.004) discard;
  fragColor = c;
}
)";

// Solid-coloured shapes lit per vertex.
const char* kFacetedFragmentShader = R"(
VARYING(0) flat in vec4 vFlatLit;
out vec4 fragColor;
void main() { fragColor = vFlatLit; }
)";

const char* kSmoothFragmentShader = R"(
VARYING(1) in vec4 vSmoothLit;
out vec4 fragColor;
void main() { fragColor = vSmoothLit; }
)";


constexpr float kFontPixels = 48;
constexpr float kBackdropSize = 50;  // metres
// What reaches this little below the ground's top may show over it: the bit of a tyre pressed
// into the ground, a few pixels at most.
constexpr float kGroundSliver = 0.12f;
constexpr int kAtlasSize = 1024;
// Covers codes 32 to 255. appendText subtracts kFirstChar to get the index of a baked character.
constexpr int kFirstChar = 32, kCharCount = 224;  // ASCII and Latin-1

const char* kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

// Each level averages 2x2 texels of the one above. Made here rather than by the driver,
// whose generator costs a shader compile on the software renderer (a fifth of a second at start).
void uploadWithMipmaps(int width, int height, std::vector<std::uint8_t> level) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int n = 0;; ++n) {
    glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    if (width == 1 && height == 1) break;
    int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<std::uint8_t> next(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // Plain indexing: a debug build spends a start-up's worth on a helper call per texel.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < h; ++y) {
      const std::uint8_t* row0 = level.data() + static_cast<std::size_t>(std::min(2 * y, height - 1)) * rowBytes;
      const std::uint8_t* row1 = level.data() + static_cast<std::size_t>(std::min(2 * y + 1, height - 1)) * rowBytes;
      std::uint8_t* out = next.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
      for (int x = 0; x < w; ++x) {
        const std::size_t x0 = static_cast<std::size_t>(std::min(2 * x, width - 1)) * 4;
        const std::size_t x1 = static_cast<std::size_t>(std::min(2 * x + 1, width - 1)) * 4;
        for (std::size_t c = 0; c < 4; ++c)
          out[static_cast<std::size_t>(x) * 4 + c] =
              static_cast<std::uint8_t>((row0[x0 + c] + row0[x1 + c] + row1[x0 + c] + row1[x1 + c] + 2) / 4);
      }
    }
    level = std::move(next);
    width = w;
    height = h;
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// How far below its centre a primitive of this model matrix reaches: the lowest point of the
// shape itself, so a wheel turning on its axle keeps the same depth.
float depthBelowCentre(Primitive mesh, const glm::mat4& m) {
  const float x = m[0].y, y = m[1].y, z = m[2].y;
  const float across = std::sqrt(x * x + z * z);  // a unit disc in the local XZ plane
  switch (mesh) {
    case Primitive::Sphere: return 0.5f * std::sqrt(x * x + y * y + z * z);
    case Primitive::Capsule: return 0.25f * std::abs(y) + 0.25f * std::sqrt(x * x + y * y + z * z);
    case Primitive::Cylinder: return 0.5f * across + 0.5f * std::abs(y);
    case Primitive::Dome: return y >= 0 ? 0.5f * across : 0.5f * std::sqrt(x * x + y * y + z * z);
    case Primitive::Plane: return 0.5f * (std::abs(x) + std::abs(z));
    case Primitive::Quad: return 0.5f * (std::abs(x) + std::abs(y));
    case Primitive::Box: break;
  }
  return 0.5f * (std::abs(x) + std::abs(y) + std::abs(z));
}

}  // namespace

struct GlRenderer::Batch {
  Primitive mesh = Primitive::Box;
  int detail = 0;
  unsigned texture = 0;
  bool lit = true;
  bool font = false;
  bool transparent = false;
  bool twoSided = false;
  bool painted = false;  // ground drawn first, with no depth test
  bool magnified = false;  // no texel smaller than a pixel: level 0 alone gives the same picture
  std::size_t first = 0, count = 0;
};

// The baked atlas and its measures in font pixels. ascent runs from the top of a line to its
// baseline; lineGap is the whole step from one line to the next, not just the space between them.
struct GlRenderer::Font {
  unsigned texture = 0;
  stbtt_bakedchar chars[kCharCount];
  float ascent = 0;
  float lineGap = 0;
};

std::string GlRenderer::shaderHeader() const {
  if (separate_) return "#version 410 core\n#define SEPARATE_STAGES\n#define VARYING(n) layout(location = n)\n";
  return std::string(gles_ ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n") + "#define VARYING(n)\n";
}

namespace {

#ifndef __EMSCRIPTEN__
unsigned separateStage(GLenum type, const std::string& src) {
  const char* text = src.c_str();
  unsigned id = glCreateShaderProgramv(type, 1, &text);
  shaderLinked(id, "World");
  return id;
}
#endif
}  // namespace

void GlRenderer::locate(Stage& s) {
  s.uViewProj = glGetUniformLocation(s.id, "uViewProj");
  s.uLightDir = glGetUniformLocation(s.id, "uLightDir");
  s.uLightColor = glGetUniformLocation(s.id, "uLightColor");
  s.uAmbient = glGetUniformLocation(s.id, "uAmbient");
  s.uLit = glGetUniformLocation(s.id, "uLit");
  s.uFont = glGetUniformLocation(s.id, "uFont");
  s.uTex = glGetUniformLocation(s.id, "uTex");
}

// Compiled when first drawn with: a screen that needs only some of them shows sooner.
GlRenderer::Program& GlRenderer::program(Shading shading) {
  Program& p = programs_[static_cast<std::size_t>(shading)];
  if (p.fragment.id) return p;
  const char* fragment = shading == Shading::Textured ? kTexturedFragmentShader
                         : shading == Shading::Smooth ? kSmoothFragmentShader
                                                      : kFacetedFragmentShader;
#ifndef __EMSCRIPTEN__
  if (separate_) {
    if (!vertex_.id) {
      vertex_.id = separateStage(GL_VERTEX_SHADER, shaderHeader() + kVertexShader);
      locate(vertex_);
    }
    p.fragment.id = separateStage(GL_FRAGMENT_SHADER, shaderHeader() + fragment);
    locate(p.fragment);
    glGenProgramPipelines(1, &p.pipeline);
    glUseProgramStages(p.pipeline, GL_VERTEX_SHADER_BIT, vertex_.id);
    glUseProgramStages(p.pipeline, GL_FRAGMENT_SHADER_BIT, p.fragment.id);
    return p;
  }
#endif
  GLuint vs = compileShader(GL_VERTEX_SHADER, shaderHeader() + kVertexShader, "World");
  GLuint fs = compileShader(GL_FRAGMENT_SHADER, shaderHeader() + fragment, "World");
  p.fragment.id = linkShaders(vs, fs, "World");
  locate(p.fragment);
  return p;
}

// Into a program bound by use(), or with separate stages into any stage.
void GlRenderer::set(const Stage& s, int at, float v) const {
  if (at < 0) return;
#ifndef __EMSCRIPTEN__
  if (separate_) return glProgramUniform1f(s.id, at, v);
#endif
  (void)s;
  glUniform1f(at, v);
}

void GlRenderer::set(const Stage& s, int at, const vec3& v) const {
  if (at < 0) return;
#ifndef __EMSCRIPTEN__
  if (separate_) return glProgramUniform3fv(s.id, at, 1, &v[0]);
#endif
  (void)s;
  glUniform3fv(at, 1, &v[0]);
}

void GlRenderer::loadPass(Stage& s) {
  if (s.pass == pass_.number) return;
  // The camera's uniforms, loaded into a stage the first time the camera draws with it.
  s.pass = pass_.number;
  if (s.uViewProj >= 0) {
#ifndef __EMSCRIPTEN__
    if (separate_) glProgramUniformMatrix4fv(s.id, s.uViewProj, 1, GL_FALSE, &pass_.viewProj[0][0]);
    else
#endif
      glUniformMatrix4fv(s.uViewProj, 1, GL_FALSE, &pass_.viewProj[0][0]);
  }
  if (s.uTex >= 0) {
#ifndef __EMSCRIPTEN__
    if (separate_) glProgramUniform1i(s.id, s.uTex, 0);
    else
#endif
      glUniform1i(s.uTex, 0);
  }
  set(s, s.uLightDir, pass_.lightDir);
  set(s, s.uLightColor, pass_.lightColor);
  set(s, s.uAmbient, pass_.ambient);
}

void GlRenderer::use(Program& p) {
#ifndef __EMSCRIPTEN__
  if (separate_) {
    if (current_ != p.pipeline) {
      glBindProgramPipeline(p.pipeline);
      current_ = p.pipeline;
    }
    loadPass(vertex_);
    loadPass(p.fragment);
    return;
  }
#endif
  if (current_ != p.fragment.id) {
    glUseProgram(p.fragment.id);
    current_ = p.fragment.id;
  }
  loadPass(p.fragment);
}

void GlRenderer::setLit(Program& p, bool lit) {
  if (separate_) set(vertex_, vertex_.uLit, lit ? 1.0f : 0.0f);
  set(p.fragment, p.fragment.uLit, lit ? 1.0f : 0.0f);
}

GlRenderer::GlRenderer(bool gles, std::weak_ptr<void> context, Stages stages)
    : gles_(gles), context_(std::move(context)), trackContext_(!context_.expired()) {
#ifndef __EMSCRIPTEN__
  separate_ = stages == Stages::SharedWhereSupported && !gles && epoxy_gl_version() >= 41;
#else
  (void)stages;
#endif
  if (const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
    if (int n = bindRasterWorkers(r); n > 0) log("software rasterizer: " + std::to_string(n) + " workers, one to a processor");
  glGenBuffers(1, &instanceVbo_);

  const unsigned char px[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Baked when world text is first drawn, so a screen without any shows sooner.
GlRenderer::Font* GlRenderer::font() {
  if (!fontTried_) {
    // Set before loading, so a missing font is searched for and logged once, not for every text.
    fontTried_ = true;
    loadFont();
  }
  return font_.get();
}

GlRenderer::~GlRenderer() {
  if (trackContext_ && context_.expired()) return;
  for (auto& m : meshes_) {
    if (!m.vao) continue;
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  for (auto& [_, t] : textures_)
    if (t != white_) glDeleteTextures(1, &t);
  if (font_) glDeleteTextures(1, &font_->texture);
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &instanceVbo_);
  if (levelZeroSampler_) glDeleteSamplers(1, &levelZeroSampler_);
  for (const Program& p : programs_) {
    if (p.fragment.id) glDeleteProgram(p.fragment.id);
#ifndef __EMSCRIPTEN__
    if (p.pipeline) glDeleteProgramPipelines(1, &p.pipeline);
#endif
  }
  if (vertex_.id) glDeleteProgram(vertex_.id);
}

void GlRenderer::loadFont() {
  for (const char* file : kFontFiles) {
    std::ifstream in(file, std::ios::binary);
    if (!in) continue;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size <= 0) continue;
    std::vector<unsigned char> ttf(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(ttf.data()), size)) continue;
    auto f = std::make_unique<Font>();
    std::vector<unsigned char> bitmap(static_cast<std::size_t>(kAtlasSize) * kAtlasSize);
    if (stbtt_BakeFontBitmap(ttf.data(), 0, kFontPixels, bitmap.data(), kAtlasSize, kAtlasSize, kFirstChar, kCharCount,
                             f->chars) == 0)
      continue;
    stbtt_fontinfo info;
    if (stbtt_InitFont(&info, ttf.data(), 0)) {
      int ascent = 0, descent = 0, gap = 0;
      stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
      float scale = stbtt_ScaleForPixelHeight(&info, kFontPixels);
      f->ascent = static_cast<float>(ascent) * scale;
      f->lineGap = static_cast<float>(ascent - descent + gap) * scale;
    }
    glGenTextures(1, &f->texture);
    glBindTexture(GL_TEXTURE_2D, f->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, bitmap.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    font_ = std::move(f);
    return;
  }
  log("no font found: world text is not drawn");
}

unsigned GlRenderer::texture(const std::string& name) {
  if (name.empty()) return white_;
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  unsigned id = white_;
  if (auto img = loadTexturePixels(name)) {
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    uploadWithMipmaps(img->width, img->height, img->rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    textureSizes_[id] = {img->width, img->height};
  }
  textures_[name] = id;
  return id;
}

bool GlRenderer::magnifiedOnScreen(const Prepared& p, const glm::mat4& viewProj, vec2 screenPixels) const {
  auto size = textureSizes_.find(p.texture);
  return size != textureSizes_.end() && texelsAtLeastAPixel(viewProj * p.d->model, size->second, screenPixels);
}

// Bilinear from level 0 alone: for sprites no smaller than their texture, the picture that
// mipmapped sampling gives, without the software sampler's work of choosing levels.
unsigned GlRenderer::levelZeroSampler() {
  if (!levelZeroSampler_) {
    glGenSamplers(1, &levelZeroSampler_);
    glSamplerParameteri(levelZeroSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(levelZeroSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(levelZeroSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(levelZeroSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  return levelZeroSampler_;
}

GlRenderer::GpuMesh& GlRenderer::mesh(Primitive shape, int detail) {
  GpuMesh& m = meshes_[static_cast<std::size_t>(shape) * kDetailLevels + static_cast<std::size_t>(detail)];
  if (m.vao) return m;
  const MeshData& data = primitiveMesh(shape, detail);
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &m.ebo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  for (GLuint a = 3; a <= 8; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  m.indexCount = static_cast<int>(data.indices.size());
  return m;
}

// Adds one instance per visible character, each a quad with its own part of the atlas. The text is
// laid out first, because the anchor needs the size of the whole block.
void GlRenderer::appendText(const Drawable& d, std::vector<Instance>& out) {
  if (!font()) return;
  // Lay the lines out in font pixels (y down), then place them by the anchor.
  struct Glyph {
    stbtt_aligned_quad q;
  };
  std::vector<Glyph> glyphs;
  std::vector<float> lineWidths{0};
  float x = 0, y = 0;
  // Each byte counts as one character code. Taking it as unsigned keeps codes above 127 from
  // turning negative; 'A' is 65 and gives index 33.
  for (unsigned char ch : d.text) {
    if (ch == '\n') {
      x = 0;
      y += font_->lineGap;
      lineWidths.push_back(0);
      continue;
    }
    int i = ch - kFirstChar;
    // Codes outside the atlas are skipped and take up no width.
    if (i < 0 || i >= kCharCount) continue;
    stbtt_aligned_quad q;
    // Also moves x on to where the next character starts, which is why x serves as the line's
    // width so far.
    stbtt_GetBakedQuad(font_->chars, kAtlasSize, kAtlasSize, i, &x, &y, &q, 1);
    glyphs.push_back({q});
    lineWidths.back() = x;
  }
  float width = *std::max_element(lineWidths.begin(), lineWidths.end());
  float height = font_->lineGap * static_cast<float>(lineWidths.size());
  // The anchor counts through a 3 by 3 grid like the UI alignment: 4 is column 1, row 1, and
  // shifts the block by half its width and half its height.
  int col = d.anchor % 3, row = d.anchor / 3;
  float ox = -width * 0.5f * static_cast<float>(col);
  float oy = -height * 0.5f * static_cast<float>(row);
  // Makes one full line step equal to characterSize in the model's units.
  float scale = d.characterSize / font_->lineGap;
  for (const Glyph& g : glyphs) {
    const stbtt_aligned_quad& q = g.q;
    // Font pixels: baseline at 0 for line one, y down; world: y up from the anchor.
    float x0 = (q.x0 + ox) * scale, x1 = (q.x1 + ox) * scale;
    // Adding the ascent moves the origin from the baseline to the top of the first line. The minus
    // turns y upwards, so y0 is the upper edge and y0 - y1 is a positive height.
    float y0 = -(q.y0 + font_->ascent + oy) * scale, y1 = -(q.y1 + font_->ascent + oy) * scale;
    // Moves to the character's centre, then scales to its size: edges at 1 and 3 give centre 2 and
    // width 2. This relies on the quad mesh being one unit wide and centred on its origin.
    glm::mat4 m = glm::translate(d.model, vec3((x0 + x1) / 2, (y0 + y1) / 2, 0));
    m = glm::scale(m, vec3(x1 - x0, y0 - y1, 1));
    out.push_back({m, d.material.color, vec4(q.s0, q.t0, q.s1 - q.s0, q.t1 - q.t0)});
  }
}

void GlRenderer::drawBatch(const Batch& b, const std::vector<Instance>& instances) {
  if (b.count == 0) return;
  GpuMesh& m = mesh(b.mesh, b.detail);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  std::size_t base = b.first * sizeof(Instance);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, model) + c * sizeof(vec4)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, color)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, uvRect)));
  // See-through solid colours blend what the solid programs give: no texture read.
  const bool textured = b.texture != white_ || b.font;
  Program& p = program(textured ? Shading::Textured : isRound(b.mesh) ? Shading::Smooth : Shading::Faceted);
  use(p);
  if (textured) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, b.texture);
    set(p.fragment, p.fragment.uFont, b.font ? 1.0f : 0.0f);
    glBindSampler(0, b.magnified ? levelZeroSampler() : 0);
  }
  setLit(p, b.lit);
  if (b.twoSided) glDisable(GL_CULL_FACE);
  else glEnable(GL_CULL_FACE);
  glDepthMask(b.transparent || b.painted ? GL_FALSE : GL_TRUE);
  glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
  stats_.drawCalls++;
  stats_.instances += static_cast<int>(b.count);
  (void)instances;
}

// A camera that clears the whole screen to its colour wipes what the cameras before it drew,
// so drawing from the last such camera on gives the same picture (two world cameras handing
// over from one to the other cost the software rasterizer one of them).
std::size_t GlRenderer::firstSeenCamera(const std::vector<Camera*>& cameras) {
  std::size_t first = 0;
  for (std::size_t i = 0; i < cameras.size(); ++i) {
    const Camera& c = *cameras[i];
    if (c.clearFlags == ClearFlags::Color && c.viewport == vec4(0, 0, 1, 1)) first = i;
  }
  return first;
}

void GlRenderer::drawCamera(const Camera& cam, const std::vector<Prepared>& drawables, const Light* light) {
  vec4 r = cam.pixelRect();
  auto ix = static_cast<GLint>(r.x), iy = static_cast<GLint>(r.y);
  auto iw = static_cast<GLsizei>(r.z), ih = static_cast<GLsizei>(r.w);
  glViewport(ix, iy, iw, ih);
  glScissor(ix, iy, iw, ih);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  if (cam.clearFlags == ClearFlags::Color) {
    glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const PixelRect cleared{ix, iy, iw, ih};
    std::erase_if(owedDepthClears_, [&](const PixelRect& o) { return cleared.contains(o); });
  } else if (cam.clearFlags == ClearFlags::Depth) {
    oweDepthClear({ix, iy, iw, ih});
  }

  glm::mat4 view = cam.viewMatrix();
  glm::mat4 viewProj = cam.projectionMatrix() * view;
  ++pass_.number;
  pass_.viewProj = viewProj;
  pass_.lightDir = vec3(0, -1, 0);
  pass_.lightColor = vec3(1);
  pass_.ambient = vec3(0.35f, 0.35f, 0.4f);
  if (light) {
    pass_.lightDir = light->transform().forward();
    pass_.lightColor = vec3(light->color) * light->intensity;
    pass_.ambient = vec3(light->ambient);
  }

  // Opaque things batched by mesh, texture and lighting (one instanced draw each);
  // transparent ones back to front, batched where neighbours match. What the camera cannot
  // see is left out, and round things small on screen take a coarser mesh.
  const Frustum frustum(viewProj);
  const glm::mat4 projection = cam.projectionMatrix();
  struct Item {
    const Prepared* p;
    int detail;
    float depth;
  };
  std::vector<Item> ground, opaque, transparent;
  for (const Prepared& p : drawables) {
    if (!(cam.cullingMask & (1u << (p.d->layer & 31)))) continue;
    if (p.radius >= 0 && !frustum.mayShow(p.centre, p.radius)) continue;
    if (p.d->kind == Drawable::Kind::Text && !font()) continue;
    // Wholly see-through and untextured: blending it would change nothing.
    if (p.clear && p.texture == white_ && p.d->kind != Drawable::Kind::Text && p.d->material.color.a < 0.004f) continue;
    float depth = (view * vec4(p.centre, 1)).z;
    int detail = p.round ? detailForPixelRadius(pixelsAcross(projection, r.w, p.roundRadius, depth)) : 0;
    (p.clear ? transparent : opaque).push_back({&p, detail, depth});
  }
  // Level ground seen from above, with nothing reaching below its top, needs no depth test:
  // painted first, lowest first, it is covered by whatever stands on it. The depth test is
  // what costs the software renderer most, and the ground fills much of the screen.
  float groundTop = -INFINITY;
  for (const Item& it : opaque)
    if (it.p->ground) groundTop = std::max(groundTop, it.p->top);
  bool paintGround = std::isfinite(groundTop) && cam.transform().position().y > groundTop;
  for (const auto* list : {&opaque, &transparent})
    for (const Item& it : *list)
      if (!it.p->ground && it.p->bottom < groundTop - kGroundSliver) paintGround = false;
  if (paintGround) {
    for (const Item& it : opaque)
      if (it.p->ground) ground.push_back(it);
    std::erase_if(opaque, [](const Item& it) { return it.p->ground; });
    std::stable_sort(ground.begin(), ground.end(), [](const Item& a, const Item& b) { return a.p->top < b.p->top; });
  }
  // Near to far within a batch, so hidden pixels fail the depth test before they are shaded.
  std::stable_sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
    if (a.p->backdrop != b.p->backdrop) return b.p->backdrop;
    if (a.p->meshOrder != b.p->meshOrder) return a.p->meshOrder < b.p->meshOrder;
    if (a.detail != b.detail) return a.detail < b.detail;
    if (a.p->texture != b.p->texture) return a.p->texture < b.p->texture;
    if (a.p->d->material.lit != b.p->d->material.lit) return a.p->d->material.lit < b.p->d->material.lit;
    return a.depth < b.depth;
  });
  std::stable_sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });

  std::vector<Instance> instances;
  std::vector<Batch> batches;
  auto add = [&](const Item& it, bool clear, bool painted = false) {
    const Drawable& d = *it.p->d;
    Batch key;
    key.transparent = clear;
    key.painted = painted;
    key.mesh = it.p->mesh;
    key.detail = it.detail;
    key.texture = it.p->texture;
    if (d.kind == Drawable::Kind::Text) {
      key.texture = font_->texture;
      key.lit = false;
      key.font = true;
      key.twoSided = true;
    } else {
      key.lit = d.material.lit;
      key.twoSided = d.kind == Drawable::Kind::Sprite;
      key.magnified = cam.orthographic && d.kind == Drawable::Kind::Sprite && key.texture != white_ &&
                      magnifiedOnScreen(*it.p, viewProj, vec2(r.z, r.w));
    }
    bool same = !batches.empty() && batches.back().mesh == key.mesh && batches.back().detail == key.detail &&
                batches.back().texture == key.texture && batches.back().lit == key.lit &&
                batches.back().font == key.font && batches.back().transparent == key.transparent &&
                batches.back().twoSided == key.twoSided && batches.back().painted == key.painted &&
                batches.back().magnified == key.magnified;
    if (!same) {
      key.first = instances.size();
      batches.push_back(key);
    }
    if (d.kind == Drawable::Kind::Text) appendText(d, instances);
    else instances.push_back({d.model, d.material.color, vec4(0, 0, 1, 1)});
    batches.back().count = instances.size() - batches.back().first;
  };
  for (const Item& it : ground) add(it, false, true);
  for (const Item& it : opaque) add(it, false);
  for (const Item& it : transparent) add(it, true);
  if (instances.empty()) return;

  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
               GL_STREAM_DRAW);
  const bool writesDepth =
      std::any_of(batches.begin(), batches.end(), [](const Batch& b) { return !b.transparent && !b.painted; });
  // See-through things write no depth, and on a freshly cleared depth every one passes.
  const bool depthCleared = !writesDepth && depthClearOwed({ix, iy, iw, ih});
  if (!depthCleared) payOwedDepthClears({ix, iy, iw, ih});
  glDepthFunc(GL_LEQUAL);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (const Batch& b : batches) {
    if (b.transparent) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    if (b.painted || depthCleared) glDisable(GL_DEPTH_TEST);
    else glEnable(GL_DEPTH_TEST);
    drawBatch(b, instances);
  }
}

// A camera that clears only depth (a HUD over the world) owes the clear until something needs
// the depth it leaves: a full-screen clear costs the software renderer as much as the HUD.
void GlRenderer::oweDepthClear(const PixelRect& r) {
  std::erase_if(owedDepthClears_, [&](const PixelRect& o) { return r.contains(o); });
  owedDepthClears_.push_back(r);
}

bool GlRenderer::depthClearOwed(const PixelRect& r) const {
  return std::any_of(owedDepthClears_.begin(), owedDepthClears_.end(),
                     [&](const PixelRect& o) { return o.contains(r); });
}

void GlRenderer::payOwedDepthClears(const PixelRect& current) {
  if (owedDepthClears_.empty()) return;
  glDepthMask(GL_TRUE);
  for (const PixelRect& o : owedDepthClears_) {
    glScissor(o.x, o.y, o.w, o.h);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  owedDepthClears_.clear();
  glScissor(current.x, current.y, current.w, current.h);
}

std::vector<GlRenderer::Prepared> GlRenderer::prepare(const std::vector<Drawable>& drawables) {
  // Sorted as the mesh names sort, the order batches had when they were keyed by name.
  constexpr int kNameOrder[kPrimitiveCount] = {0, 6, 1, 2, 4, 5, 3};
  std::vector<Prepared> out;
  out.reserve(drawables.size());
  for (const Drawable& d : drawables) {
    Prepared p;
    p.d = &d;
    p.clear = d.material.transparent || d.material.color.a < 1;
    if (d.kind == Drawable::Kind::Text) {
      p.mesh = Primitive::Quad;  // its texture, the font, is made once a camera shows text
      p.radius = -1;             // laid out per camera: never left out
      // Each character is at most a line high and as wide; the anchor keeps the block within
      // its own size of the centre.
      std::size_t lines = 1, longest = 0, run = 0;
      for (char ch : d.text) {
        if (ch == '\n') ++lines, run = 0;
        else longest = std::max(longest, ++run);
      }
      p.bottom = d.model[3].y - d.characterSize * (std::abs(d.model[0].y) * static_cast<float>(longest) +
                                                   std::abs(d.model[1].y) * static_cast<float>(lines));
    } else {
      p.mesh = primitiveFor(d.mesh);
      p.texture = texture(d.material.texture);
      float extent =
          std::max({glm::length(vec3(d.model[0])), glm::length(vec3(d.model[1])), glm::length(vec3(d.model[2]))});
      p.radius = extent * 0.8661f;  // the unit box's corners lie sqrt(3) / 2 from its centre
      p.roundRadius = extent * 0.5f;
      p.round = isRound(p.mesh);
      p.backdrop = extent > kBackdropSize;
      p.bottom = d.model[3].y - depthBelowCentre(p.mesh, d.model);
      const bool level = std::abs(d.model[0].y) < 1e-4f && std::abs(d.model[2].y) < 1e-4f && d.model[1].y > 0 &&
                         std::abs(d.model[1].x) < 1e-4f && std::abs(d.model[1].z) < 1e-4f;
      p.ground = (p.mesh == Primitive::Box || p.mesh == Primitive::Plane) && level && !p.clear &&
                 glm::length(vec3(d.model[0])) > kBackdropSize && glm::length(vec3(d.model[2])) > kBackdropSize;
      p.top = d.model[3].y + (p.mesh == Primitive::Box ? 0.5f * d.model[1].y : 0.0f);
    }
    p.meshOrder = kNameOrder[static_cast<int>(p.mesh)];
    p.centre = vec3(d.model[3]);
    out.push_back(p);
  }
  return out;
}

void GlRenderer::renderFrame(World& world) {
  stats_ = {};
  current_ = 0;              // others (the UI) draw between our frames
  owedDepthClears_.clear();  // what a frame leaves in the depth buffer is no one's to read
  // The game's frame is left-handed and the projection keeps it unmirrored, so triangles
  // wound counter-clockwise about their outward normal appear clockwise on screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  std::vector<Drawable> drawables = collectDrawables(world);
  const Light* light = findLight(world);
  auto cameras = Camera::allEnabled(world);
  if (cameras.empty()) {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, world.screenWidth(), world.screenHeight());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  const std::vector<Prepared> prepared = prepare(drawables);
  for (std::size_t i = firstSeenCamera(cameras); i < cameras.size(); ++i) drawCamera(*cameras[i], prepared, light);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindSampler(0, 0);
  glBindVertexArray(0);
  glUseProgram(0);
#ifndef __EMSCRIPTEN__
  if (separate_) glBindProgramPipeline(0);
#endif
  // The rasterizer starts on the world while the UI is built.
  glFlush();
}

}  // namespace mw
