#pragma once
// The render stage: a backend draws the world's cameras; headless runs use the null one.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"

namespace mw {

/// Draws one frame of the world. The GL backend lives with the window.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void renderFrame(World& world) = 0;
  virtual const char* name() const = 0;
};

/// Draws nothing; components keep all their state.
class NullRenderer : public RenderBackend {
 public:
  void renderFrame(World&) override {}
  const char* name() const override { return "null"; }
};

class RenderSystem : public EngineSystem {
 public:
  SystemSlot slot() const override { return SystemSlot::Render; }
  RenderSystem() : backend_(std::make_unique<NullRenderer>()) {}
  void setBackend(std::unique_ptr<RenderBackend> b) { backend_ = b ? std::move(b) : std::make_unique<NullRenderer>(); }
  RenderBackend& backend() { return *backend_; }
  void render(World& world) override;
  long long framesRendered() const { return frames_; }

 private:
  std::unique_ptr<RenderBackend> backend_;
  long long frames_ = 0;
};

/// Installs the render stage with the null backend (the window swaps in GL).
RenderSystem& installRenderer(World& world);

/// One thing to draw, in world space, as the backends see it.
struct Drawable {
  enum class Kind { Mesh, Sprite, Text } kind = Kind::Mesh;
  const Component* source = nullptr;
  std::string mesh;        // primitive name (meshes; sprites use "quad")
  Material material;
  glm::mat4 model{1};      // mesh space to world, with offset and size folded in
  int layer = 0;
  std::string text;        // Text
  float characterSize = 0;
  int anchor = 4;
};

/// Everything enabled and active that draws, in scene order.
std::vector<Drawable> collectDrawables(const World& world);

/// The first enabled light on an active object, or nullptr.
const Light* findLight(const World& world);

}  // namespace mw
