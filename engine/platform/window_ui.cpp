#include "engine/platform/window_ui.h"

#include <imgui.h>

#include <cstdint>
#include <vector>

#include "engine/platform/ui_renderer.h"
#include "engine/platform/window.h"
#include "engine/render/textures.h"
#include "engine/ui/ui.h"

namespace mw {
namespace {

// Clamping comes first because the channels are packed into one 32-bit value. Adding 0.5 rounds to
// nearest: 0.5 becomes 127.5 + 0.5 = 128.
ImU32 colour(vec4 c) {
  c = glm::clamp(c, vec4(0), vec4(1));
  return IM_COL32(static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                  static_cast<int>(c.b * 255 + 0.5f), static_cast<int>(c.a * 255 + 0.5f));
}

// What the rasterizer must do for a quad of `texture` (empty: a flat colour) drawn
// `width` x `height` pixels: a colour without alpha covers what is under it, and a sprite drawn
// at two thirds of its size or larger reads only its full-size level.
ImTextureID quadTexture(GlRenderer& renderer, const std::string& texture, vec4 c, float width, float height) {
  const unsigned gl = renderer.texture(texture);
  if (gl == renderer.whiteTexture()) return uiTexture::flat(c.a >= 1);
  const Texture info = loadTexture(texture);
  const bool smaller = width < static_cast<float>(info.width) * (2.0f / 3) || height < static_cast<float>(info.height) * (2.0f / 3);
  return uiTexture::sprite(gl, smaller);
}

}  // namespace

void drawUi(World& world, GlRenderer& renderer, ImFont* font, vec2 k) {
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  auto at = [k](float x, float y) { return ImVec2(x * k.x, y * k.y); };

  for (const UiDraw& d : collectUiDraws(world)) {
    const vec4& r = d.rect;
    if (d.kind == UiDraw::Kind::Quad) {
      if (d.fillAmount <= 0) continue;
      dl->AddImage(quadTexture(renderer, d.texture, d.color, r.z, r.w), at(r.x, r.y), at(r.x + r.z * d.fillAmount, r.y + r.w),
                   ImVec2(0, 0), ImVec2(d.fillAmount, 1), colour(d.color));
      continue;
    }
    if (!font) continue;
    float size = d.fontSize * k.y;
    ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0, d.text.c_str());
    int col = d.alignment % 3, row = d.alignment / 3;
    ImVec2 p = at(r.x, r.y);
    p.x += (r.z * k.x - extent.x) * 0.5f * static_cast<float>(col);
    p.y += (r.w * k.y - extent.y) * 0.5f * static_cast<float>(row);
    dl->AddText(font, size, p, colour(d.color), d.text.c_str());
  }

  for (const Gui::DrawCall& c : Gui::drawOrder()) {
    const Gui::Rect& r = c.rect;
    vec3 corners[4] = {{r.x, r.y, 1}, {r.x + r.width, r.y, 1}, {r.x + r.width, r.y + r.height, 1}, {r.x, r.y + r.height, 1}};
    ImVec2 p[4];
    vec2 q[4];
    for (int i = 0; i < 4; ++i) {
      q[i] = vec2(c.matrix * corners[i]);
      p[i] = at(q[i].x, q[i].y);
    }
    const ImTextureID id = quadTexture(renderer, c.texture, c.color, glm::length(q[1] - q[0]), glm::length(q[3] - q[0]));
    dl->AddImageQuad(id, p[0], p[1], p[2], p[3], ImVec2(0, 0), ImVec2(1, 0),
                     ImVec2(1, 1), ImVec2(0, 1), colour(c.color));
  }
}

void drawTimingOverlay(World& world, float fps, const GlStats& stats, int uiDrawCalls, const WindowFrameTimes& window) {
  // Left edge, half-way down: between the progress card above and the steering wheel below,
  // the one place the HUD leaves free and the road ahead stays in view.
  ImGui::SetNextWindowPos(ImVec2(8, ImGui::GetIO().DisplaySize.y * 0.5f), ImGuiCond_Always, ImVec2(0, 0.5f));
  ImGui::SetNextWindowBgAlpha(0.6f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(6, 4));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, 1));
  ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6, 0));
  ImGui::Begin("##timing", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing);
  ImGui::SetWindowFontScale(0.5f);
  ImGui::Text("%.1f fps   %.2f ms a frame   %d draw calls, %d instances, %d for the UI", static_cast<double>(fps),
              static_cast<double>(window.frame), stats.drawCalls, stats.instances, uiDrawCalls);
  // The world's stages, then the window's: together they make up the frame.
  struct Row {
    const char* name;
    float ms;
  };
  std::vector<Row> rows{{"Events", window.events}};
  for (int s = 0; s < static_cast<int>(Stage::Count); ++s)
    rows.push_back({stageName(static_cast<Stage>(s)), world.stageMilliseconds(static_cast<Stage>(s))});
  rows.push_back({"Window UI", window.ui});
  rows.push_back({"GL wait", window.rendererWait});
  rows.push_back({"Idle", window.idle});
  // Two stages a row keeps the box short enough for that gap.
  const std::size_t perColumn = (rows.size() + 1) / 2;
  if (ImGui::BeginTable("##stages", 2)) {
    for (std::size_t row = 0; row < perColumn; ++row) {
      for (std::size_t i = row; i < rows.size(); i += perColumn) {
        ImGui::TableNextColumn();
        ImGui::Text("%-11s %6.2f ms", rows[i].name, static_cast<double>(rows[i].ms));
      }
    }
    ImGui::EndTable();
  }
  ImGui::End();
  ImGui::PopStyleVar(3);
}

void drawNotice(const std::string& text, float alpha) {
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  // Below the banner, centred: seen at once, yet clear of the pads and the wheel.
  ImGui::SetNextWindowPos(ImVec2(screen.x * 0.5f, screen.y * 0.16f), ImGuiCond_Always, ImVec2(0.5f, 0));
  // This value replaces the background's own alpha, so the fade is multiplied in here. The style
  // alpha below fades the text.
  ImGui::SetNextWindowBgAlpha(0.85f * alpha);
  ImGui::PushStyleVar(ImGuiStyleVar_Alpha, alpha);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(14, 8));
  ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.55f, 0.1f, 0.08f, 1));
  ImGui::Begin("##notice", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing);
  ImGui::SetWindowFontScale(0.6f);
  // Drawn as it stands, so a percent sign in the message is not read as a format.
  ImGui::TextUnformatted(text.c_str());
  ImGui::End();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar(2);
}

}  // namespace mw
