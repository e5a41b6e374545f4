#pragma once
// Things that draw: primitive meshes, sprites, text in the world, the light.
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mw {

struct Material {
  vec4 color{1, 1, 1, 1};
  std::string texture;  // asset name under assets/textures, optional
  bool lit = true;
  bool transparent = false;
  bool operator==(const Material&) const = default;
};

/// Reads a material scene value: a colour ("#RRGGBB[AA]" or [r, g, b, a]) or an object
/// {"color": .., "texture": "name", "lit": true, "transparent": false}. For custom fields:
/// `c.customField("newMaterial", [](T& t, FieldReader& r) { return readMaterial(r, t.newMaterial); })`.
bool readMaterial(FieldReader& r, Material& out);
bool readMaterials(FieldReader& r, std::vector<Material>& out);

/// A primitive mesh made in code: "box", "cylinder", "sphere", "capsule", "plane", "quad", "dome"
/// (the upper half of the sphere, standing on its base).
class MeshRenderer : public Component {
  MW_CLASS(MeshRenderer)
 public:
  static void describe(ClassBuilder<MeshRenderer>& c);
  bool wantsFrameCalls() const override { return false; }
  std::string mesh = "box";
  Material material;  // assign to swap it at run time
  vec3 offset{0};        // local offset of the mesh centre
  vec3 size{1, 1, 1};    // local size of the mesh
};

class SpriteRenderer : public Component {
  MW_CLASS(SpriteRenderer)
 public:
  static void describe(ClassBuilder<SpriteRenderer>& c);
  bool wantsFrameCalls() const override { return false; }
  std::string sprite;   // asset name under assets/textures
  vec4 color{1, 1, 1, 1};
  vec2 size{1, 1};      // world units
};

/// Text drawn in the world (or under a HUD camera).
class TextMesh : public Component {
  MW_CLASS(TextMesh)
 public:
  static void describe(ClassBuilder<TextMesh>& c);
  bool wantsFrameCalls() const override { return false; }
  std::string text;
  vec4 color{1, 1, 1, 1};
  float characterSize = 0.5f;  // world height of one line
  int anchor = 4;              // 0..8, upper-left to lower-right; 4 middle-centre
};

class Light : public Component {
  MW_CLASS(Light)
 public:
  static void describe(ClassBuilder<Light>& c);
  bool wantsFrameCalls() const override { return false; }
  vec4 color{1, 1, 1, 1};
  float intensity = 1;
  vec4 ambient{0.35f, 0.35f, 0.4f, 1};
  bool shadows = false;
};

void registerRenderClasses();

}  // namespace mw
