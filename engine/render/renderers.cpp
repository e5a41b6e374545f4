/*
 * Connects the drawing components to the scene reader: each describe method names the fields and
 * the members they fill, with custom readers where a value needs checking or sits inside the
 * material. The material readers work on a local copy and assign it only once everything has been
 * read, so a failed read leaves the target as it was. Registration then adds the classes and the
 * image name check to the shared registry.
 */
#include "engine/render/renderers.h"

#include "engine/render/camera.h"
#include "engine/render/textures.h"
#include "engine/render/mesh.h"

namespace mw {

// A colour (the scene reader's one colour form) or { color, texture, lit, transparent }.
bool readMaterial(FieldReader& r, Material& out) {
  // Starts from the defaults, not from out, so a key left out goes back to its default instead of
  // keeping the earlier value.
  Material m;
  if (r.kind() == FieldReader::Kind::Object) {
    bool ok = true;
    for (const std::string& key : r.keys(ok)) {
      FieldReader& v = r.member(key);
      bool read = key == "color"         ? v.read(m.color)
                  : key == "texture"     ? v.read(m.texture)
                  : key == "lit"         ? v.read(m.lit)
                  : key == "transparent" ? v.read(m.transparent)
                                         : v.fail("unknown material key (color, texture, lit, transparent)");
      if (!read) return false;
    }
    if (!ok) return false;
  } else if (!r.read(m.color)) {
    return false;
  }
  out = m;
  return true;
}

bool readMaterials(FieldReader& r, std::vector<Material>& out) {
  bool ok = true;
  std::size_t n = r.arraySize(ok);
  if (!ok) return false;
  // An empty array is valid and leaves out empty. One bad element fails the whole read, and out
  // keeps its old list.
  std::vector<Material> v(n);
  for (std::size_t i = 0; i < n; ++i)
    if (!readMaterial(r.element(i), v[i])) return false;
  out = std::move(v);
  return true;
}

// The "material" field replaces the whole material, while "color", "texture", "lit" and
// "transparent" each change one member. A material read after one of those therefore resets
// whatever it does not name itself.
void MeshRenderer::describe(ClassBuilder<MeshRenderer>& c) {
  c.customField("mesh",
                [](MeshRenderer& m, FieldReader& r) {
                  std::string s;
                  if (!r.read(s)) return false;
                  // Refused here because primitiveFor would quietly turn an unknown name into a
                  // box.
                  if (!isPrimitiveMesh(s))
                    return r.fail("unknown mesh \"" + s + "\" (box, cylinder, sphere, capsule, plane, quad, dome)");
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
        // Read into a local first, so a refused value such as 9 or -1 leaves the old anchor in
        // place.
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
  // The function itself is handed over, not called, so registering looks up no image.
  r.setNameCheck(Names::Image, textureExists);
}

}  // namespace mw
