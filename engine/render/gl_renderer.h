#pragma once
// The OpenGL 3.3 core renderer (shaders kept GLES 3.0-compatible). Needs a current context.
#include <map>
#include <memory>
#include <string>
#include <vector>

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
  explicit GlRenderer(bool gles = false, std::weak_ptr<void> context = {});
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
  struct Batch;
  struct Font;
  GpuMesh& mesh(const std::string& name);
  void drawCamera(World& world, const Camera& cam, const std::vector<Drawable>& drawables, const Light* light);
  void drawBatch(const Batch& b, const std::vector<Instance>& instances);
  void appendText(const Drawable& d, std::vector<Instance>& out);
  void loadFont();
  Font* font();
  bool fontTried_ = false;

  bool gles_;
  std::weak_ptr<void> context_;
  bool trackContext_ = false;
  struct Program {
    unsigned id = 0;
    int uViewProj = -1, uLightDir = -1, uLightColor = -1, uAmbient = -1, uLit = -1, uFont = -1, uTex = -1;
  };
  Program makeProgram(const char* fragmentShader);
  // Textured, text and see-through things; and a cheaper one for solid colours, which is most
  // of the world on screen (no texture read, no discard, so hidden pixels are skipped early).
  Program full_, solid_;
  unsigned current_ = 0;
  unsigned instanceVbo_ = 0;
  unsigned white_ = 0;
  std::map<std::string, GpuMesh> meshes_;
  std::map<std::string, unsigned> textures_;
  std::unique_ptr<Font> font_;
  GlStats stats_;
};

}  // namespace mw
