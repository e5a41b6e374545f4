// The immediate-mode GUI pass: behaviours record draws in top-down pixels; the window draws them.
#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace mw::Gui {
namespace {

struct State {
  vec4 color{1, 1, 1, 1};
  int depth = 0;
  glm::mat3 matrix{1};
  float rotation = 0;
  vec2 pivot{0};
  std::vector<DrawCall> calls;
  long long frame = -1;
};

State& state() {
  static State s;
  return s;
}

// Without a UI stage to start frames, draws from an earlier frame are dropped here.
void syncFrame(State& s) {
  long long now = World::hasCurrent() ? World::current().time().frameCount : 0;
  if (now != s.frame) {
    s.calls.clear();
    s.frame = now;
  }
}

glm::mat3 translation(vec2 t) {
  glm::mat3 m(1);
  m[2] = vec3(t, 1);
  return m;
}

}  // namespace

void beginFrame() {
  State& s = state();
  s = State{};
  s.frame = World::hasCurrent() ? World::current().time().frameCount : 0;
}

void drawTexture(Rect r, const std::string& texture) {
  State& s = state();
  syncFrame(s);
  s.calls.push_back({r, texture, s.color, s.depth, s.rotation, s.pivot, s.matrix});
}

void drawTexture(Rect r, const Texture& texture) { drawTexture(r, texture.name); }

void setColor(vec4 c) { state().color = c; }
vec4 color() { return state().color; }
void setDepth(int d) { state().depth = d; }
int depth() { return state().depth; }

void rotateAroundPivot(float degrees, vec2 pivot) {
  State& s = state();
  // Top-down y: a positive angle turns clockwise on screen.
  float a = degrees * kDeg2Rad, c = std::cos(a), sn = std::sin(a);
  glm::mat3 rot(1);
  rot[0] = vec3(c, sn, 0);
  rot[1] = vec3(-sn, c, 0);
  s.matrix = translation(pivot) * rot * translation(-pivot) * s.matrix;
  s.rotation += degrees;
  s.pivot = pivot;
}

void resetMatrix() {
  State& s = state();
  s.matrix = glm::mat3(1);
  s.rotation = 0;
  s.pivot = vec2(0);
}

glm::mat3 matrix() { return state().matrix; }

const std::vector<DrawCall>& drawnThisFrame() {
  syncFrame(state());
  return state().calls;
}

std::vector<DrawCall> drawOrder() {
  std::vector<DrawCall> out = drawnThisFrame();
  std::stable_sort(out.begin(), out.end(), [](const DrawCall& a, const DrawCall& b) { return a.depth > b.depth; });
  return out;
}

}  // namespace mw::Gui
