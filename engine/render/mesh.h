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

bool isPrimitiveMesh(std::string_view name);
/// The named primitive (an unknown name gives the box).
const MeshData& primitiveMesh(std::string_view name);

}  // namespace mw
