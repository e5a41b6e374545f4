/*
 * Checks the built-in shapes by walking their vertex and index arrays: which way the triangles
 * wind, whether they fit the unit box, and how shape names are looked up.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh.h"

namespace mw {
namespace {

class PrimitiveMesh : public ::testing::TestWithParam<const char*> {};

// Face culling relies on this winding; an inside-out face would vanish on screen.
TEST_P(PrimitiveMesh, TrianglesWindAboutOutwardNormals) {
  const MeshData& m = primitiveMesh(GetParam());
  // Without this an empty mesh would pass, since the loop below would never run.
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    const Vertex& a = m.vertices.at(m.indices[i]);
    const Vertex& b = m.vertices.at(m.indices[i + 1]);
    const Vertex& c = m.vertices.at(m.indices[i + 2]);
    vec3 x = glm::cross(b.position - a.position, c.position - a.position);
    // The cross product's length is twice the triangle's area; near zero its direction means
    // nothing, so the winding cannot be judged.
    if (glm::length(x) < 1e-8f) continue;  // degenerate pole triangles draw nothing
    EXPECT_GT(glm::dot(x, a.normal + b.normal + c.normal), 0) << GetParam() << " triangle " << i / 3;
    vec3 centroid = (a.position + b.position + c.position) / 3.0f;
    // On a solid around the origin, a face lies on the side its normal points to. The two flat
    // sheets have no inside, so they skip this.
    if (std::string(GetParam()) != "plane" && std::string(GetParam()) != "quad") {
      EXPECT_GT(glm::dot(centroid, a.normal), 0) << GetParam() << " normal points inward at triangle " << i / 3;
    }
  }
}

TEST_P(PrimitiveMesh, FitsTheUnitBox) {
  for (const Vertex& v : primitiveMesh(GetParam()).vertices) {
    EXPECT_LE(std::abs(v.position.x), 0.5f + 1e-5f);
    EXPECT_LE(std::abs(v.position.y), 0.5f + 1e-5f);
    EXPECT_LE(std::abs(v.position.z), 0.5f + 1e-5f);
    EXPECT_NEAR(glm::length(v.normal), 1, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(All, PrimitiveMesh,
                         ::testing::Values("box", "cylinder", "sphere", "capsule", "plane", "quad"));

TEST(PrimitiveMeshNames, UnknownIsNotPrimitive) {
  EXPECT_TRUE(isPrimitiveMesh("capsule"));
  EXPECT_FALSE(isPrimitiveMesh("Box"));
  // The addresses are compared: an unknown name gets the very same mesh object as "box", not an
  // equal copy.
  EXPECT_EQ(&primitiveMesh("nonsense"), &primitiveMesh("box"));
}

}  // namespace
}  // namespace mw
