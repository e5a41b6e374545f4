/*
 * Checks the built-in primitive meshes at each detail level: winding, normals, bounds, index
 * counts and the rule that picks a level from the size on screen. The parameterised suite gets
 * shape names from the instantiation list and turns each into a Primitive, so a new shape is
 * covered there once its name is added. The other tests pin relations between shapes and between
 * levels, where level 0 is the finest. Some compare addresses, not contents, because shared meshes
 * are expected to be the same stored object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/mesh.h"

namespace mw {
namespace {

class PrimitiveMesh : public ::testing::TestWithParam<const char*> {};

// Face culling relies on this winding; an inside-out face would vanish on screen.
TEST_P(PrimitiveMesh, TrianglesWindAboutOutwardNormals) {
  for (int detail = 0; detail < kDetailLevels; ++detail) {
    SCOPED_TRACE("detail " + std::to_string(detail));
    const MeshData& m = primitiveMesh(primitiveFor(GetParam()), detail);
    ASSERT_FALSE(m.indices.empty());
    // The loop below reads i, i + 1 and i + 2, so a count that is not a multiple of 3 would run
    // past the end. The assertion stops the test before that.
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      const Vertex& a = m.vertices.at(m.indices[i]);
      const Vertex& b = m.vertices.at(m.indices[i + 1]);
      const Vertex& c = m.vertices.at(m.indices[i + 2]);
      // The cross product points to the side from which a, b, c run counter-clockwise. A positive
      // product with the summed vertex normals means winding and normals agree, even where the
      // three normals differ on a curved surface.
      vec3 x = glm::cross(b.position - a.position, c.position - a.position);
      if (glm::length(x) < 1e-8f) continue;  // degenerate pole triangles draw nothing
      EXPECT_GT(glm::dot(x, a.normal + b.normal + c.normal), 0) << GetParam() << " triangle " << i / 3;
      vec3 centroid = (a.position + b.position + c.position) / 3.0f;
      // The centroid test takes the origin as the inside of the shape. Flat shapes have no inside,
      // so they are left to the winding test.
      if (std::string(GetParam()) != "plane" && std::string(GetParam()) != "quad") {
        EXPECT_GT(glm::dot(centroid, a.normal), 0) << GetParam() << " normal points inward at triangle " << i / 3;
      }
    }
  }
}

TEST_P(PrimitiveMesh, FitsTheUnitBox) {
  for (int detail = 0; detail < kDetailLevels; ++detail)
    for (const Vertex& v : primitiveMesh(primitiveFor(GetParam()), detail).vertices) {
      EXPECT_LE(std::abs(v.position.x), 0.5f + 1e-5f);
      EXPECT_LE(std::abs(v.position.y), 0.5f + 1e-5f);
      EXPECT_LE(std::abs(v.position.z), 0.5f + 1e-5f);
      EXPECT_NEAR(glm::length(v.normal), 1, 1e-4f);
    }
}

TEST(PrimitiveMeshDetail, RoundShapesGetCoarserFlatOnesStayTheSame) {
  for (Primitive round : {Primitive::Sphere, Primitive::Capsule, Primitive::Cylinder, Primitive::Dome})
    for (int d = 1; d < kDetailLevels; ++d)
      EXPECT_LT(primitiveMesh(round, d).indices.size(), primitiveMesh(round, d - 1).indices.size());
  // Equal addresses show that the box's levels share one mesh.
  EXPECT_EQ(&primitiveMesh(Primitive::Box, 2), &primitiveMesh(Primitive::Box, 0));
  EXPECT_EQ(&primitiveMesh("sphere"), &primitiveMesh(Primitive::Sphere, 0));
}

// A mound half sunk in the ground draws only what stands above it.
TEST(PrimitiveMeshDetail, DomeIsTheSpheresUpperHalfOnItsBase) {
  for (int detail = 0; detail < kDetailLevels; ++detail) {
    const MeshData& dome = primitiveMesh(Primitive::Dome, detail);
    float top = 0;
    for (const Vertex& v : dome.vertices) {
      EXPECT_GE(v.position.y, -1e-5f);
      // Each vertex lies on the sphere of radius 0.5, which rules out a base disc: its centre
      // vertex would have length 0.
      EXPECT_NEAR(glm::length(v.position), 0.5f, 1e-5f);
      top = std::max(top, v.position.y);
    }
    EXPECT_NEAR(top, 0.5f, 1e-5f);
    EXPECT_LT(dome.indices.size(), primitiveMesh(Primitive::Sphere, detail).indices.size());
  }
}

// Coarser only while the outline stays within half a pixel: 8 segments up to 6.6 pixels of
// radius, 12 up to 14.6, the full 24 above.
TEST(PrimitiveMeshDetail, DetailFollowsTheSizeOnScreen) {
  // A circle of radius r drawn with n segments misses its true outline by r * (1 - cos(pi / n)).
  // With 8 segments that is 0.076 r, which reaches half a pixel at r = 6.6, so 6 and 7 fall on
  // either side of the limit.
  struct Case {
    float pixels;
    int detail;
  } cases[] = {{0, 2}, {6, 2}, {7, 1}, {14, 1}, {15, 0}, {400, 0}, {INFINITY, 0}};
  for (const Case& c : cases) EXPECT_EQ(detailForPixelRadius(c.pixels), c.detail) << c.pixels << " pixels";
}

INSTANTIATE_TEST_SUITE_P(All, PrimitiveMesh,
                         ::testing::Values("box", "cylinder", "sphere", "capsule", "plane", "quad", "dome"));

TEST(PrimitiveMeshNames, UnknownIsNotPrimitive) {
  EXPECT_TRUE(isPrimitiveMesh("capsule"));
  EXPECT_FALSE(isPrimitiveMesh("Box"));
  // An unknown name gets the box's own mesh, so callers that must tell the two apart ask
  // isPrimitiveMesh first.
  EXPECT_EQ(&primitiveMesh("nonsense"), &primitiveMesh("box"));
}

}  // namespace
}  // namespace mw
