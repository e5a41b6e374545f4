/*
 * Builds the Bullet collision shapes for colliders and the triangle lists behind mesh colliders.
 * shapeKeyOf flattens a collider into a ShapeKey of type, sizes and flags, and buildShape turns
 * such a key plus a scale into a shape. For meshes it asks primitiveTriangles for vertices and
 * makes either a convex hull or a triangle tree. Shapes are built around their own origin, so the
 * collider's centre has to be applied separately, through scaledCenter. A triangle shape points
 * into tris and tree, which the caller must keep for as long as the shape.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/internal.h"

namespace mw {
namespace {
// Floor for box half extents and for sphere and capsule radii, so a zero size or scale still gives
// a shape with volume.
constexpr float kMinExtent = 1e-3f;

float maxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// Splits the quad along a-c. The corner order sets the normal, (b - a) x (c - a), so callers list
// corners to make it point outward.
void addQuad(std::vector<int>& idx, int a, int b, int c, int d) {
  idx.insert(idx.end(), {a, b, c, a, c, d});
}

// A ring-built solid of revolution around Y: rings of (y, radius) from bottom to top.
void revolve(const std::vector<std::pair<float, float>>& rings, int segments, std::vector<vec3>& v,
             std::vector<int>& idx) {
  // Indices are offset by what v already holds, so the solid can be appended to other geometry.
  int base = static_cast<int>(v.size());
  for (auto [y, r] : rings)
    for (int s = 0; s < segments; ++s) {
      // With 16 segments the vertices stand 22.5 degrees apart. The last one is not a copy of the
      // first; the modulo below closes the seam.
      float a = 6.28318530718f * static_cast<float>(s) / static_cast<float>(segments);
      v.push_back({r * std::cos(a), y, r * std::sin(a)});
    }
  int n = static_cast<int>(rings.size());
  for (int ring = 0; ring + 1 < n; ++ring)
    for (int s = 0; s < segments; ++s) {
      int s2 = (s + 1) % segments;
      addQuad(idx, base + ring * segments + s, base + (ring + 1) * segments + s, base + (ring + 1) * segments + s2,
              base + ring * segments + s2);
    }
  // caps (fans) so the solid is closed
  int bottom = static_cast<int>(v.size());
  // The centres take their height from the first and last ring, so rings must not be empty.
  v.push_back({0, rings.front().first, 0});
  int top = static_cast<int>(v.size());
  v.push_back({0, rings.back().first, 0});
  for (int s = 0; s < segments; ++s) {
    int s2 = (s + 1) % segments;
    // Wound about outward normals, as the sides are: a ray that skips back faces must meet them.
    idx.insert(idx.end(), {bottom, base + s, base + s2});
    idx.insert(idx.end(), {top, base + (n - 1) * segments + s2, base + (n - 1) * segments + s});
  }
}
}  // namespace

// Keep this list in step with primitiveTriangles, which turns a name it does not know into a box.
bool isPrimitiveMesh(const std::string& m) {
  return m == "box" || m == "cylinder" || m == "sphere" || m == "capsule" || m == "plane" || m == "quad" ||
         m == "dome";
}

// Every primitive fits the unit box around the origin, as the renderer's meshes do.
void primitiveTriangles(const std::string& mesh, std::vector<vec3>& v, std::vector<int>& idx) {
  v.clear();
  idx.clear();
  if (mesh == "plane") {  // XZ, facing up
    v = {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}};
    addQuad(idx, 0, 1, 2, 3);
  } else if (mesh == "quad") {  // XY, facing -Z
    v = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    addQuad(idx, 0, 1, 2, 3);
  } else if (mesh == "cylinder") {
    revolve({{-0.5f, 0.5f}, {0.5f, 0.5f}}, 16, v, idx);
  } else if (mesh == "sphere" || mesh == "capsule" || mesh == "dome") {
    std::vector<std::pair<float, float>> rings;
    const int n = 8;
    bool capsule = mesh == "capsule";  // half-unit caps around a straight middle
    // Rings run from i = 1 to 7 and skip the poles, where the radius would be zero. A sphere
    // therefore ends in small flat caps at y = ±0.462, with radius 0.191.
    for (int i = mesh == "dome" ? n / 2 : 1; i < n; ++i) {  // a dome: the upper half on its base
      float a = 3.14159265359f * (static_cast<float>(i) / n - 0.5f);
      float rr = 0.5f * std::cos(a);
      if (!capsule) {
        rings.push_back({0.5f * std::sin(a), rr});
      } else if (i == n / 2) {
        // The equator is split into two rings of radius 0.5, and the quads between them form the
        // straight middle. The other rings are squeezed to half height and shifted by 0.25, so the
        // whole stays within ±0.5.
        rings.push_back({-0.25f, rr});
        rings.push_back({0.25f, rr});
      } else {
        rings.push_back({0.25f * std::sin(a) + (a < 0 ? -0.25f : 0.25f), rr});
      }
    }
    revolve(rings, 16, v, idx);
  } else {  // box
    v = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
         {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
    addQuad(idx, 0, 3, 2, 1);
    addQuad(idx, 4, 5, 6, 7);
    addQuad(idx, 0, 4, 7, 3);
    addQuad(idx, 1, 2, 6, 5);
    addQuad(idx, 3, 7, 6, 2);
    addQuad(idx, 0, 1, 5, 4);
  }
}

ShapeKey shapeKeyOf(const Collider& c, bool forBody) {
  ShapeKey k;
  k.trigger = c.isTrigger;
  k.center = c.center;
  // The world scale is part of the key, but buildShape reads only its scale argument.
  k.b = c.transform().lossyScale();
  if (auto* b = dynamic_cast<const BoxCollider*>(&c)) {
    k.type = 0;
    k.a = b->size;
  } else if (auto* s = dynamic_cast<const SphereCollider*>(&c)) {
    k.type = 1;
    k.a = vec3(s->radius, 0, 0);
  } else if (auto* cc = dynamic_cast<const CharacterController*>(&c)) {
    k.type = 2;
    // The third number is the capsule's axis (0 = X, 1 = Y, 2 = Z); a character controller is
    // always upright.
    k.a = vec3(cc->radius, cc->height, 1);
  } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
    k.type = 2;
    k.a = vec3(cap->radius, cap->height, static_cast<float>(std::clamp(cap->direction, 0, 2)));
  } else if (auto* m = dynamic_cast<const MeshCollider*>(&c)) {
    k.type = 3;
    k.a = m->size;
    k.mesh = m->mesh;
    // Bullet has no moving triangle meshes: a mesh on a body is its hull.
    k.convex = m->convex || forBody;
  }
  return k;
}

vec3 scaledCenter(const Collider& c, vec3 scale) { return c.center * scale; }

// Wraps the tree without copying it, so the tree must outlive the result. Returns null for a scale
// that is near zero, infinite or NaN; the negated comparison is what catches NaN.
std::unique_ptr<btCollisionShape> rescaledMesh(btBvhTriangleMeshShape& tree, vec3 scale) {
  // The scaled shape divides by the scale.
  for (int a = 0; a < 3; ++a)
    if (!(std::fabs(scale[a]) > 1e-6f) || !std::isfinite(scale[a])) return nullptr;
  return std::make_unique<btScaledBvhTriangleMeshShape>(&tree, toBt(scale));
}

std::unique_ptr<btCollisionShape> buildShape(const ShapeKey& k, vec3 scale, std::unique_ptr<btTriangleMesh>& tris,
                                             std::unique_ptr<btBvhTriangleMeshShape>& tree) {
  // Emptied first, so after a box, sphere, capsule or hull both are null.
  tris.reset();
  tree.reset();
  vec3 s = glm::abs(scale);
  switch (k.type) {
    case 0: {
      // Bullet takes half extents: size 2 at scale 3 gives 3.
      vec3 h = glm::max(glm::abs(k.a) * s * 0.5f, vec3(kMinExtent));
      return std::make_unique<btBoxShape>(toBt(h));
    }
    case 1:
      // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 3) becomes
      // 1.5.
      return std::make_unique<btSphereShape>(std::max(kMinExtent, k.a.x * std::max({s.x, s.y, s.z})));
    case 2: {
      int dir = static_cast<int>(k.a.z);
      float axisScale = dir == 0 ? s.x : dir == 1 ? s.y : s.z;
      float radialScale = dir == 0 ? maxAbs(s.y, s.z) : dir == 1 ? maxAbs(s.x, s.z) : maxAbs(s.x, s.y);
      float r = std::max(kMinExtent, k.a.x * radialScale);
      // Bullet's height leaves out the round ends: height 2 with radius 0.5 gives 1. When the ends
      // use up the full height it stops at 0, which is a sphere.
      float h = std::max(0.0f, k.a.y * axisScale - 2 * r);
      if (dir == 0) return std::make_unique<btCapsuleShapeX>(r, h);
      if (dir == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
      return std::make_unique<btCapsuleShape>(r, h);
    }
    case 3: {
      std::vector<vec3> v;
      std::vector<int> idx;
      primitiveTriangles(k.mesh, v, idx);
      vec3 f = k.a * scale;
      if (k.convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // False puts off the bounds update until all points are in; recalcLocalAabb then does it
        // once.
        for (auto& p : v) hull->addPoint(toBt(p * f), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        return hull;
      }
      // At unit scale when the scale can be taken apart, so a later rescale (a mound pressed
      // flat, frame by frame) keeps the tree.
      auto unitTree = [&](vec3 g) {
        tris = std::make_unique<btTriangleMesh>();
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
          tris->addTriangle(toBt(v[idx[i]] * g), toBt(v[idx[i + 1]] * g), toBt(v[idx[i + 2]] * g));
        return std::make_unique<btBvhTriangleMeshShape>(tris.get(), true);
      };
      // The collider's own size is baked into the tree; only the transform's scale is left to the
      // wrapper.
      auto unit = unitTree(k.a);
      if (auto scaled = rescaledMesh(*unit, scale)) {
        tree = std::move(unit);
        return scaled;
      }
      unit.reset();  // before its triangles go
      // The scale is baked into the vertices here, so tree stays null and the returned shape is
      // itself the tree, still reading tris.
      return unitTree(f);
    }
    default:
      return std::make_unique<btSphereShape>(kMinExtent);
  }
}

}  // namespace mw
