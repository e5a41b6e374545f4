/*
 * Checks the sphere test that decides what a camera can leave out, and the estimate of how many
 * pixels a thing covers. Both work from matrices taken from a camera, so the camera's settings
 * must be in place before the matrix is read. The sphere cases sit close to either side of the
 * view's edges, in perspective and orthographic views.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"

namespace mw {
namespace {

// A camera at the origin looking along +Z (60 degrees high, 16:9, clip 0.3 to 100).
struct FrustumCase {
  const char* name;
  bool orthographic;
  vec3 centre;
  // Radius of a sphere around centre, in world units; the sphere counts as in view when any part
  // of it reaches inside, even if its centre does not.
  float radius;
  bool shows;
};

class FrustumCulling : public ::testing::TestWithParam<FrustumCase> {};

TEST_P(FrustumCulling, LeavesOutOnlyWhatLiesWhollyOutside) {
  World world;
  world.setScreenSize(1280, 720);
  auto* cam = world.createObject("Cam")->addComponent<Camera>();
  cam->farClip = 100;
  cam->orthographic = GetParam().orthographic;
  // The view matrix applies first and the projection second, so the frustum takes spheres in world
  // space.
  const Frustum f(cam->projectionMatrix() * cam->viewMatrix());
  // For the centre at x = -11, the edge at depth 10 is at -10.26; measured square to the slanted
  // plane the centre is about 0.51 outside, less than the radius of 1, so it shows. At x = -13 it
  // is about 1.91 outside and is left out.
  EXPECT_EQ(f.mayShow(GetParam().centre, GetParam().radius), GetParam().shows);
}

// At depth 10 the view reaches tan(30) * 10 = 5.77 up and 10.26 to the side; the
// orthographic view 5 up and 8.89 to the side.
INSTANTIATE_TEST_SUITE_P(Cases, FrustumCulling,
                         ::testing::Values(FrustumCase{"ahead", false, {0, 0, 10}, 1, true},
                                           FrustumCase{"behind", false, {0, 0, -10}, 1, false},
                                           FrustumCase{"behind but reaching past the eye", false, {0, 0, -1}, 2, true},
                                           FrustumCase{"beyond the far plane", false, {0, 0, 102}, 1, false},
                                           FrustumCase{"straddling the far plane", false, {0, 0, 100.5f}, 1, true},
                                           FrustumCase{
                                               "centre off the left edge, rim inside", false, {-11, 0, 10}, 1, true},
                                           FrustumCase{"wholly off the left edge", false, {-13, 0, 10}, 1, false},
                                           FrustumCase{"wholly above", false, {0, 8, 10}, 1, false},
                                           FrustumCase{"large ground under the view", false, {0, -30, 0}, 300, true},
                                           FrustumCase{"ortho ahead", true, {0, 0, 50}, 1, true},
                                           FrustumCase{"ortho off the side", true, {10.5f, 0, 10}, 1, false},
                                           FrustumCase{"ortho rim inside", true, {9.5f, 0, 10}, 1, true}),
                         [](const auto& info) {
                           // Test names may not hold spaces or commas, so each such character
                           // becomes an underscore: "ortho rim inside" turns into
                           // "ortho_rim_inside".
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

TEST(PixelsAcross, ShrinksWithDepthInPerspectiveOnly) {
  World world;
  world.setScreenSize(1280, 720);
  auto* cam = world.createObject("Cam")->addComponent<Camera>();
  // 60 degrees high: 2 tan(30) * 10 = 11.55 m fill 720 pixels at depth 10.
  EXPECT_NEAR(pixelsAcross(cam->projectionMatrix(), 720, 11.547f, 10), 720, 1);
  // Twice the depth halves the size: the view is then 23.09 high, and 11.547 / 23.09 * 720 = 360.
  EXPECT_NEAR(pixelsAcross(cam->projectionMatrix(), 720, 11.547f, 20), 360, 1);
  EXPECT_TRUE(std::isinf(pixelsAcross(cam->projectionMatrix(), 720, 1, -1)));  // behind the eye
  cam->orthographic = true;  // 5 up and down: 10 m fill the height at any depth
  // The matrix is asked for again after the switch, as one read earlier would still be the
  // perspective one. Here 10 / (2 * 5) * 720 = 720, with depth playing no part.
  EXPECT_NEAR(pixelsAcross(cam->projectionMatrix(), 720, 10, 3), 720, 1);
  EXPECT_NEAR(pixelsAcross(cam->projectionMatrix(), 720, 10, 90), 720, 1);
}

}  // namespace
}  // namespace mw
