/*
 * Checks the test that decides whether a sprite's quad shows each texel at least a pixel wide, so
 * that its texture can be drawn without mipmaps. The answer comes from the clip matrix, the
 * texture's size and the screen's size. Orthographic cases give quad sizes directly in pixels;
 * perspective cases add distance and a quad behind the camera.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/sprite_sampling.h"

namespace mw {
namespace {

// A 1000 x 500 screen seen through a pixel-exact orthographic camera: one world unit a pixel.
const vec2 kScreen{1000, 500};
const glm::mat4 kPixelCamera = glm::ortho(-500.0f, 500.0f, -250.0f, 250.0f, -10.0f, 10.0f);

// The scale is applied before the turn, so width and height are measured along the quad's own
// sides at any angle.
glm::mat4 quad(float width, float height, float turnDegrees = 0) {
  glm::mat4 m = glm::rotate(glm::mat4(1), glm::radians(turnDegrees), vec3(0, 0, 1));
  return kPixelCamera * glm::scale(m, vec3(width, height, 1));
}

TEST(SpriteSampling, OnlyQuadsShowingEveryTexelAtLeastAPixelWideSkipMipmaps) {
  struct Case {
    const char* what;
    glm::mat4 clipFromLocal;
    glm::ivec2 texels;
    bool levelZero;
  };
  // Both directions must pass. 400 x 130 over 128 texels gives 3.1 and 1.016 pixels a texel and
  // passes, while exactly 1 does not, so the margin lies between 1 and 1.016.
  for (const Case& c : {
           Case{"twice the texture's size", quad(256, 192), {128, 96}, true},
           Case{"larger, turned", quad(300, 300, 37), {256, 256}, true},
           Case{"stretched one way, larger both ways", quad(400, 130), {128, 128}, true},
           Case{"stretched and turned", quad(400, 130, 45), {128, 128}, true},
           Case{"the texture's own size (the margin)", quad(128, 128), {128, 128}, false},
           Case{"smaller", quad(100, 150), {128, 192}, false},
           Case{"larger one way, smaller the other", quad(400, 100), {128, 128}, false},
           Case{"no texture size", quad(256, 256), {0, 0}, false},
           Case{"a quad seen edge on", kPixelCamera * glm::scale(glm::mat4(1), vec3(256, 0, 1)), {128, 128}, false},
       }) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(texelsAtLeastAPixel(c.clipFromLocal, c.texels, kScreen), c.levelZero);
  }
}

TEST(SpriteSampling, PerspectiveDepthCountsAndBehindTheCameraNeverSkips) {
  // At 1 m the view is 2 * tan(30) = 1.15 m high, so 2 m span about 866 pixels, or 13.5 for each
  // of 64 texels. At 50 m they span about 17 pixels, or 0.27 a texel.
  const glm::mat4 proj = glm::perspective(glm::radians(60.0f), 2.0f, 0.1f, 100.0f);
  // A 2 m sprite 1 m away fills most of the 500 pixel height; 50 m away, a few pixels.
  auto at = [&](float z) { return proj * glm::translate(glm::mat4(1), vec3(0, 0, z)) * glm::scale(glm::mat4(1), vec3(2, 2, 1)); };
  EXPECT_TRUE(texelsAtLeastAPixel(at(-1), {64, 64}, kScreen));
  EXPECT_FALSE(texelsAtLeastAPixel(at(-50), {64, 64}, kScreen));
  // At z = 5 the clip w is negative. Ignoring its sign would give about 2.7 pixels a texel and a
  // wrong yes.
  EXPECT_FALSE(texelsAtLeastAPixel(at(5), {64, 64}, kScreen));
}

}  // namespace
}  // namespace mw
