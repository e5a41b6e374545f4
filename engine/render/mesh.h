#pragma once
// Primitive meshes made in code. Each fits the unit box around the origin, so a
// MeshRenderer's `size` is the mesh's extent: box, sphere and cylinder 1 x 1 x 1;
// capsule 0.5 wide and 1 tall; plane 1 x 1 in XZ facing +Y; quad 1 x 1 in XY facing -Z.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace mw {

struct Vertex {
  vec3 position;
  vec3 normal;
  vec2 uv;
};

/// Triangles wind counter-clockwise about their outward normal (cross(b - a, c - a) points out).
struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
};

enum class Primitive { Box, Sphere, Capsule, Cylinder, Plane, Quad, Dome };
constexpr int kPrimitiveCount = 7;
/// Round shapes come in this many levels of detail, 0 the finest.
constexpr int kDetailLevels = 3;

bool isPrimitiveMesh(std::string_view name);
/// Curved: sphere, capsule, cylinder, dome.
bool isRound(Primitive shape);
/// The primitive of a mesh name (an unknown name gives the box).
Primitive primitiveFor(std::string_view name);
/// The named primitive (an unknown name gives the box).
const MeshData& primitiveMesh(std::string_view name);
/// A primitive at a level of detail (0 .. kDetailLevels - 1); shapes without curves have one.
const MeshData& primitiveMesh(Primitive shape, int detail = 0);
/// The coarsest detail whose outline stays within half a pixel of the true curve, for a
/// round shape whose radius on screen is `pixelRadius`.
int detailForPixelRadius(float pixelRadius);

}  // namespace mw
