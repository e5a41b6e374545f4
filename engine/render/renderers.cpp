#include "engine/render/renderers.h"

#include <nlohmann/json.hpp>

#include "engine/render/camera.h"
#include "engine/render/mesh.h"

namespace mw {
namespace {

bool readColourJson(const nlohmann::json& j, vec4& out) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
      try {
        v[i] = static_cast<unsigned>(std::stoul(s.substr(1 + i * 2, 2), nullptr, 16));
      } catch (...) {
        return false;
      }
    }
    out = vec4(v[0], v[1], v[2], v[3]) / 255.0f;
    return true;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    for (auto& e : j)
      if (!e.is_number()) return false;
    out = vec4(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f);
    return true;
  }
  return false;
}

}  // namespace

bool readMaterial(FieldReader& r, Material& out) {
  std::string raw;
  if (!r.readRaw(raw)) return false;
  nlohmann::json j = nlohmann::json::parse(raw, nullptr, false);
  if (j.is_discarded()) return r.fail("not a material");
  Material m;
  if (j.is_object()) {
    for (auto& [key, value] : j.items()) {
      if (key == "color") {
        if (!readColourJson(value, m.color)) return r.fail("material color: expected \"#RRGGBB[AA]\" or [r, g, b, a]");
      } else if (key == "texture") {
        if (!value.is_string()) return r.fail("material texture: expected a texture name");
        m.texture = value.get<std::string>();
      } else if (key == "lit" || key == "transparent") {
        if (!value.is_boolean()) return r.fail("material " + key + ": expected true or false");
        (key == "lit" ? m.lit : m.transparent) = value.get<bool>();
      } else {
        return r.fail("unknown material key \"" + key + "\"");
      }
    }
  } else if (!readColourJson(j, m.color)) {
    return r.fail("expected a colour or a material object");
  }
  out = m;
  return true;
}

bool readMaterials(FieldReader& r, std::vector<Material>& out) {
  bool ok = true;
  std::size_t n = r.arraySize(ok);
  if (!ok) return false;
  std::vector<Material> v(n);
  for (std::size_t i = 0; i < n; ++i)
    if (!readMaterial(r.element(i), v[i])) return false;
  out = std::move(v);
  return true;
}

void MeshRenderer::describe(ClassBuilder<MeshRenderer>& c) {
  c.customField("mesh",
                [](MeshRenderer& m, FieldReader& r) {
                  std::string s;
                  if (!r.read(s)) return false;
                  if (!isPrimitiveMesh(s))
                    return r.fail("unknown mesh \"" + s + "\" (box, cylinder, sphere, capsule, plane, quad)");
                  m.mesh = s;
                  return true;
                })
      .customField("material", [](MeshRenderer& m, FieldReader& r) { return readMaterial(r, m.material); })
      .customField("color", [](MeshRenderer& m, FieldReader& r) { return r.read(m.material.color); })
      .customField("texture", [](MeshRenderer& m, FieldReader& r) { return r.read(m.material.texture); })
      .customField("lit", [](MeshRenderer& m, FieldReader& r) { return r.read(m.material.lit); })
      .customField("transparent", [](MeshRenderer& m, FieldReader& r) { return r.read(m.material.transparent); })
      .field("offset", &MeshRenderer::offset)
      .field("size", &MeshRenderer::size);
}

void SpriteRenderer::describe(ClassBuilder<SpriteRenderer>& c) {
  c.field("sprite", &SpriteRenderer::sprite).field("color", &SpriteRenderer::color).field("size", &SpriteRenderer::size);
}

void TextMesh::describe(ClassBuilder<TextMesh>& c) {
  c.field("text", &TextMesh::text)
      .field("color", &TextMesh::color)
      .field("characterSize", &TextMesh::characterSize)
      .customField("anchor", [](TextMesh& t, FieldReader& r) {
        int a = 0;
        if (!r.read(a)) return false;
        if (a < 0 || a > 8) return r.fail("anchor must be 0..8");
        t.anchor = a;
        return true;
      });
}

void Light::describe(ClassBuilder<Light>& c) {
  c.field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("ambient", &Light::ambient)
      .field("shadows", &Light::shadows);
}

void registerRenderClasses() {
  auto& r = ClassRegistry::instance();
  r.add<Camera>();
  r.add<MeshRenderer>();
  r.add<SpriteRenderer>();
  r.add<TextMesh>();
  r.add<Light>();
}

}  // namespace mw
