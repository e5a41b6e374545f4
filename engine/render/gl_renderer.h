#pragma once
// The OpenGL 3.3 core renderer (shaders kept GLES 3.0-compatible). Needs a current context.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/render_system.h"

namespace mw {

struct GlStats {
  int drawCalls = 0;
  int instances = 0;
};

class GlRenderer : public RenderBackend {
 public:
  /// `gles`: the context is OpenGL ES 3 (the shaders get the ES version line).
  /// `context` lives as long as the GL context: once it is gone the GL objects are not
  /// deleted (the context took them along), so a world may outlive its window.
  /// `stages`: whether the shadings share one vertex stage where the GL has separate stages
  /// (desktop GL 4.1): the software renderer compiles a vertex stage for each program it
  /// meets, the costliest part of a first draw.
  enum class Stages { SharedWhereSupported, OnePerProgram };
  explicit GlRenderer(bool gles = false, std::weak_ptr<void> context = {},
                      Stages stages = Stages::SharedWhereSupported);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void renderFrame(World& world) override;
  const char* name() const override { return "gl"; }

  /// The GL texture for an asset name; a missing one gives a white texture (drawn as a
  /// flat colour). Also used by the window for UI and GUI-pass quads.
  unsigned texture(const std::string& name);
  /// The white 1 x 1 texture.
  unsigned whiteTexture() const { return white_; }
  /// Of `cameras` in render order, the first whose picture can show: the last that clears
  /// the whole screen to its colour (what came before it is wiped).
  static std::size_t firstSeenCamera(const std::vector<Camera*>& cameras);
  const GlStats& stats() const { return stats_; }

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
  };
  struct Instance {
    glm::mat4 model;
    vec4 color;
    vec4 uvRect;
  };
  // A drawable with what every camera asks of it worked out once a frame.
  struct Prepared {
    const Drawable* d = nullptr;
    Primitive mesh = Primitive::Box;
    int meshOrder = 0;
    unsigned texture = 0;
    vec3 centre{0};
    float radius = 0;       // of a sphere around it; below 0: always drawn
    float roundRadius = 0;  // of its curve, for round shapes
    bool round = false;
    bool backdrop = false;  // ground-sized: drawn after what stands on it, so it is not shaded under it
    bool clear = false;     // see-through
    bool ground = false;    // a level slab at least backdrop-sized each way, seen from above on its top
    float top = 0;          // of a ground slab
    float bottom = 0;       // the lowest its mesh reaches
  };
  struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(const PixelRect& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
  };
  void oweDepthClear(const PixelRect& r);
  bool depthClearOwed(const PixelRect& r) const;
  void payOwedDepthClears(const PixelRect& current);
  std::vector<PixelRect> owedDepthClears_;
  struct Batch;
  struct Font;
  GpuMesh& mesh(Primitive shape, int detail);
  std::vector<Prepared> prepare(const std::vector<Drawable>& drawables);
  void drawCamera(const Camera& cam, const std::vector<Prepared>& drawables, const Light* light);
  void drawBatch(const Batch& b, const std::vector<Instance>& instances);
  bool magnifiedOnScreen(const Prepared& p, const glm::mat4& viewProj, vec2 screenPixels) const;
  unsigned levelZeroSampler();
  unsigned levelZeroSampler_ = 0;
  std::map<unsigned, glm::ivec2> textureSizes_;  // of loaded textures, by GL name
  void appendText(const Drawable& d, std::vector<Instance>& out);
  void loadFont();
  Font* font();
  bool fontTried_ = false;

  bool gles_;
  std::weak_ptr<void> context_;
  bool trackContext_ = false;
  // A linked program, or one stage of a pipeline, with the uniforms it has (-1: not there).
  struct Stage {
    unsigned id = 0;
    int uViewProj = -1, uLightDir = -1, uLightColor = -1, uAmbient = -1, uLit = -1, uFont = -1, uTex = -1;
    unsigned long long pass = 0;  // the camera pass whose uniforms it holds
  };
  struct Program {
    Stage fragment;         // with one vertex stage per program: the whole linked program
    unsigned pipeline = 0;  // with the shared vertex stage
  };
  // Textured, text and see-through things; cheaper ones for solid colours, which are most of
  // the world on screen (no texture read, no discard, so hidden pixels are skipped early):
  // colours blended across round shapes, one a face on flat-faced ones. All light each vertex.
  enum class Shading { Textured, Smooth, Faceted };
  Program& program(Shading shading);
  std::string shaderHeader() const;
  static void locate(Stage& s);
  void use(Program& p);
  void loadPass(Stage& s);
  void set(const Stage& s, int at, float v) const;
  void set(const Stage& s, int at, const vec3& v) const;
  void setLit(Program& p, bool lit);
  std::array<Program, 3> programs_{};
  bool separate_ = false;
  Stage vertex_;        // shared by the pipelines
  unsigned current_ = 0;  // program or pipeline
  struct Pass {
    unsigned long long number = 0;
    glm::mat4 viewProj{1};
    vec3 lightDir{0, -1, 0}, lightColor{1}, ambient{0.35f, 0.35f, 0.4f};
  } pass_;
  unsigned instanceVbo_ = 0;
  unsigned white_ = 0;
  std::array<GpuMesh, kPrimitiveCount * kDetailLevels> meshes_{};
  std::map<std::string, unsigned> textures_;
  std::unique_ptr<Font> font_;
  GlStats stats_;
};

}  // namespace mw
