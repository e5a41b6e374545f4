/*
 * Builds vertices and triangles for the primitive shapes and hands them out by name or by shape
 * and detail. The generators place points, normals and texture coordinates through a shared
 * builder, which settles the winding, so they need not care about corner order. Every mesh is made
 * on the first request and kept in one static table, and later calls return references into it.
 * The segment counts that shape the round meshes also decide which detail suits a given size on
 * screen, so changing them moves both together.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string>

namespace mw {
namespace {

constexpr float kPi = 3.14159265358979f;

class Builder {
 public:
  MeshData mesh;
  std::uint32_t add(vec3 p, vec3 n, vec2 uv) {
    mesh.vertices.push_back({p, n, uv});
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
  }
  // Winds each triangle about its vertices' normals, whatever order the generator used.
  void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // The summed normals mark the outward side. If the cross product points against them, swapping
    // two corners turns the triangle over. The normals must therefore be right before this is
    // called, as a wrong one flips the face.
    const auto& v = mesh.vertices;
    vec3 n = v[a].normal + v[b].normal + v[c].normal;
    vec3 x = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    if (glm::dot(x, n) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  }
  // The corners must follow each other around the edge, in either direction, because the split
  // runs along the diagonal from a to c.
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    tri(a, b, c);
    tri(a, c, d);
  }
};

MeshData makeBox() {
  Builder b;
  const vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {1.0f, -1.0f}) {
      vec3 n = axes[axis] * sign;
      // The other two axes follow in cyclic order, so for X they are Y and Z. Each face adds four
      // vertices of its own, 24 in all, because a shared corner could hold only one normal.
      vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
      vec3 c = n * 0.5f;
      std::uint32_t i0 = b.add(c - u * 0.5f - v * 0.5f, n, {0, 0});
      std::uint32_t i1 = b.add(c + u * 0.5f - v * 0.5f, n, {1, 0});
      std::uint32_t i2 = b.add(c + u * 0.5f + v * 0.5f, n, {1, 1});
      std::uint32_t i3 = b.add(c - u * 0.5f + v * 0.5f, n, {0, 1});
      b.quad(i0, i1, i2, i3);
    }
  return b.mesh;
}

// A sphere of `radius` whose upper half is lifted by `stretch` and lower half lowered by it
// (stretch 0: a sphere; otherwise a capsule), or its upper half alone (a dome on its base).
MeshData makeRound(float radius, float stretch, int segments, int rings, bool upperOnly = false) {
  Builder b;
  for (int half = 0; half < (upperOnly ? 1 : 2); ++half) {
    // Each hemisphere gets its own rows so the capsule's body joins them flat.
    int from = half == 0 ? 0 : rings / 2, to = half == 0 ? rings / 2 : rings;
    // The lower half starts again at the equator row, so that row exists twice. With 16 rings the
    // halves cover rows 0 to 8 and 8 to 16, and a capsule moves its two copies apart.
    float shift = half == 0 ? stretch : -stretch;
    std::uint32_t first = static_cast<std::uint32_t>(b.mesh.vertices.size());
    for (int r = from; r <= to; ++r) {
      float phi = kPi * static_cast<float>(r) / rings;  // 0 at the top
      // The last column repeats the first position with u = 1. Without it the final segment would
      // run its texture backwards from nearly 1 to 0.
      for (int s = 0; s <= segments; ++s) {
        float theta = 2 * kPi * static_cast<float>(s) / segments;
        vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
        b.add(n * radius + vec3(0, shift, 0), n,
              {static_cast<float>(s) / segments, 1 - static_cast<float>(r) / rings});
      }
    }
    for (int r = 0; r < to - from; ++r)
      for (int s = 0; s < segments; ++s) {
        std::uint32_t i0 = first + static_cast<std::uint32_t>(r * (segments + 1) + s);
        std::uint32_t i1 = i0 + 1, i2 = i0 + static_cast<std::uint32_t>(segments + 1), i3 = i2 + 1;
        // At the poles a whole row falls on one point. The first row's i0 and i1 coincide, as do
        // the last row's i2 and i3, so each of those rows keeps only the triangle that has an
        // area.
        if (r + from != 0) b.tri(i0, i2, i1);
        if (r + from != rings - 1) b.tri(i1, i2, i3);
      }
  }
  // For the capsule, radius and stretch are both 0.25: the body spans y from -0.25 to 0.25 and the
  // caps carry on to 0.5 either way.
  if (stretch > 0) {  // the body between the hemispheres
    for (int s = 0; s < segments; ++s) {
      float t0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      float t1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
      vec3 n0(std::cos(t0), 0, std::sin(t0)), n1(std::cos(t1), 0, std::sin(t1));
      b.quad(b.add(n0 * radius + vec3(0, stretch, 0), n0, {0, 1}), b.add(n1 * radius + vec3(0, stretch, 0), n1, {1, 1}),
             b.add(n1 * radius - vec3(0, stretch, 0), n1, {1, 0}), b.add(n0 * radius - vec3(0, stretch, 0), n0, {0, 0}));
    }
  }
  return b.mesh;
}

MeshData makeCylinder(int segments) {
  Builder b;
  for (int s = 0; s < segments; ++s) {
    float t0 = 2 * kPi * static_cast<float>(s) / segments, t1 = 2 * kPi * static_cast<float>(s + 1) / segments;
    vec3 n0(std::cos(t0), 0, std::sin(t0)), n1(std::cos(t1), 0, std::sin(t1));
    float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
    // C++ leaves the order in which these arguments are evaluated open, so vertex numbers may vary
    // between compilers. Each index still reaches the right corner, since add returns it directly.
    b.quad(b.add(n0 * 0.5f + vec3(0, 0.5f, 0), n0, {u0, 1}), b.add(n1 * 0.5f + vec3(0, 0.5f, 0), n1, {u1, 1}),
           b.add(n1 * 0.5f - vec3(0, 0.5f, 0), n1, {u1, 0}), b.add(n0 * 0.5f - vec3(0, 0.5f, 0), n0, {u0, 0}));
    for (float y : {0.5f, -0.5f}) {
      // The caps get their own vertices with a vertical normal, 1 or -1 from y * 2, which keeps
      // the rim a hard edge when lit.
      vec3 n(0, y * 2, 0);
      b.tri(b.add({0, y, 0}, n, {0.5f, 0.5f}), b.add(n0 * 0.5f + vec3(0, y, 0), n, vec2(n0.x, n0.z) * 0.5f + 0.5f),
            b.add(n1 * 0.5f + vec3(0, y, 0), n, vec2(n1.x, n1.z) * 0.5f + 0.5f));
    }
  }
  return b.mesh;
}

// The vectors u and v only span the face, and the normal alone decides the visible side. For the
// plane, X cross Z points down, so tri swaps corners to make it face up.
MeshData makeFlat(vec3 normal, vec3 u, vec3 v) {
  Builder b;
  b.quad(b.add(-u * 0.5f - v * 0.5f, normal, {0, 0}), b.add(u * 0.5f - v * 0.5f, normal, {1, 0}),
         b.add(u * 0.5f + v * 0.5f, normal, {1, 1}), b.add(-u * 0.5f + v * 0.5f, normal, {0, 1}));
  return b.mesh;
}

// Segments around a round shape at each level of detail, and rows from pole to pole (even,
// so each hemisphere has whole rows).
constexpr int kSegments[kDetailLevels] = {24, 12, 8};
constexpr int kRings[kDetailLevels] = {16, 8, 6};

// The order must match the Primitive enum, because primitiveFor casts a position in this list
// straight to it.
const char* const kNames[kPrimitiveCount] = {"box", "sphere", "capsule", "cylinder", "plane", "quad", "dome"};

MeshData make(Primitive shape, int detail) {
  int segments = kSegments[detail], rings = kRings[detail];
  switch (shape) {
    case Primitive::Sphere: return makeRound(0.5f, 0, segments, rings);
    case Primitive::Capsule: return makeRound(0.25f, 0.25f, segments, rings);
    case Primitive::Dome: return makeRound(0.5f, 0, segments, rings, true);
    case Primitive::Cylinder: return makeCylinder(segments);
    case Primitive::Plane: return makeFlat({0, 1, 0}, {1, 0, 0}, {0, 0, 1});
    case Primitive::Quad: return makeFlat({0, 0, -1}, {1, 0, 0}, {0, 1, 0});
    case Primitive::Box: break;
  }
  return makeBox();
}

}  // namespace

bool isRound(Primitive shape) {
  return shape == Primitive::Sphere || shape == Primitive::Capsule || shape == Primitive::Cylinder ||
         shape == Primitive::Dome;
}

bool isPrimitiveMesh(std::string_view name) {
  return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

Primitive primitiveFor(std::string_view name) {
  for (int i = 0; i < kPrimitiveCount; ++i)
    if (name == kNames[i]) return static_cast<Primitive>(i);
  return Primitive::Box;
}

const MeshData& primitiveMesh(std::string_view name) { return primitiveMesh(primitiveFor(name)); }

const MeshData& primitiveMesh(Primitive shape, int detail) {
  // A static local is initialised once, even with several threads calling, so the returned
  // references stay valid until the program's static objects are destroyed.
  static const auto all = [] {
    std::array<std::array<MeshData, kDetailLevels>, kPrimitiveCount> m;
    for (int s = 0; s < kPrimitiveCount; ++s)
      for (int d = 0; d < kDetailLevels; ++d)
        if (d == 0 || isRound(static_cast<Primitive>(s))) m[s][d] = make(static_cast<Primitive>(s), d);
    return m;
  }();
  auto s = static_cast<std::size_t>(shape);
  if (s >= all.size()) s = 0;
  // Shapes without curves have only level 0 filled, and asking for a box at level 2 would
  // otherwise return an empty mesh.
  detail = isRound(shape) ? std::clamp(detail, 0, kDetailLevels - 1) : 0;
  return all[s][static_cast<std::size_t>(detail)];
}

int detailForPixelRadius(float pixelRadius) {
  // A chord across 1/n of a circle of radius r lies r (1 - cos(pi / n)) inside the curve.
  for (int d = kDetailLevels - 1; d > 0; --d)
    if (pixelRadius * (1 - std::cos(kPi / static_cast<float>(kSegments[d]))) <= 0.5f) return d;
  return 0;
}

}  // namespace mw
