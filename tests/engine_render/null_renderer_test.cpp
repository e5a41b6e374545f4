/*
 * Checks what the render layer takes out of a world while the null backend is in place. The tests
 * build objects, collect the drawables and compare their kind, matrix, texture and text with what
 * the components hold. Components keep their own state, so a hidden one leaves the list without
 * losing its values. The texture test works on the shared log and texture cache, and so clears
 * both first.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/render/textures.h"

namespace mw {
namespace {

TEST(NullRenderer, RendersNothingAndKeepsComponentState) {
  World w;
  RenderSystem& r = installRenderer(w);
  // Installing again returns the renderer already there, so references to it stay good.
  EXPECT_EQ(&installRenderer(w), &r);
  EXPECT_STREQ(r.backend().name(), "null");
  auto* o = w.createObject("Patch");
  o->transform().setPosition({1, 2, 3});
  auto* mr = o->addComponent<MeshRenderer>();
  mr->material.color = {1, 0, 0, 1};
  mr->size = {2, 1, 2};
  auto* sprite = w.createObject("Pad")->addComponent<SpriteRenderer>();
  sprite->sprite = "gas";
  w.createObject("Clock")->addComponent<TextMesh>()->text = "30 / 120";
  w.step(1.0f / 60);
  w.step(1.0f / 60);
  EXPECT_EQ(r.framesRendered(), 2);

  auto d = collectDrawables(w);
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].kind, Drawable::Kind::Mesh);
  // The box corner (0.5, 0.5, 0.5) times the size (2, 1, 2) is (1, 0.5, 1), and the position (1,
  // 2, 3) moves it to (2, 2.5, 4). These values are exact in binary, so plain equality works.
  EXPECT_EQ(vec3(d[0].model * vec4(0.5f, 0.5f, 0.5f, 1)), vec3(2, 2.5f, 4));
  EXPECT_EQ(d[1].material.texture, "gas");
  EXPECT_EQ(d[2].text, "30 / 120");

  // Two ways of hiding are covered, a disabled component and an inactive object. Of the three
  // drawables the text is left.
  mr->setEnabled(false);
  sprite->gameObject().setActive(false);
  sprite->sprite = "brake";  // a sprite swap on a hidden object is kept
  EXPECT_EQ(collectDrawables(w).size(), 1u);
  EXPECT_EQ(sprite->sprite, "brake");
  EXPECT_EQ(mr->material.color, vec4(1, 0, 0, 1));
}

// Drawables take their matrices from a walk of their own, not from the transforms'.
TEST(NullRenderer, NestedTurnedAndScaledThingsDrawWhereTheirTransformsSay) {
  World w;
  auto* root = w.createObject("Crane");
  root->transform().setPosition({3, 0, -2});
  root->transform().setEulerAngles({0, 30, 0});
  // An uneven scale above a turned child shears it, which no single position, rotation and scale
  // can express. The walk has to multiply whole matrices to match.
  root->transform().setLocalScale({2, 1, 0.5f});
  auto* boom = w.createObject("Boom", root);
  boom->transform().setLocalPosition({0, 4, 1});
  boom->transform().setLocalEulerAngles({-20, 0, 15});
  auto* hook = w.createObject("Hook", boom);
  hook->transform().setLocalPosition({1, -2, 0});
  hook->transform().setLocalEulerAngles({10, 70, -40});
  hook->transform().setLocalScale({1, 3, 1});
  for (GameObject* o : {root, boom, hook}) {
    auto* m = o->addComponent<MeshRenderer>();
    m->offset = {0.5f, 0, 0.25f};
    m->size = {1, 2, 3};
  }
  auto d = collectDrawables(w);
  ASSERT_EQ(d.size(), 3u);
  int i = 0;
  for (GameObject* o : {root, boom, hook}) {
    // The offset is applied outside the size, so it is measured in the object's own units and is
    // not stretched by {1, 2, 3}.
    glm::mat4 want = glm::scale(glm::translate(o->transform().localToWorld(), {0.5f, 0, 0.25f}), {1, 2, 3});
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r)
        EXPECT_NEAR(d[i].model[c][r], want[c][r], 1e-4f) << o->name << " [" << c << "][" << r << "]";
    ++i;
  }
}

TEST(Textures, MissingTextureLogsOnceAndKeepsADefaultSize) {
  // The count at the end needs a fresh start: an old log line would add to it, and a cached miss
  // could keep the new line from being written.
  Log::clear();
  clearTextureCache();
  Texture t = loadTexture("no_such_picture");
  EXPECT_FALSE(t);
  EXPECT_GT(t.width, 0);
  loadTexture("no_such_picture");
  EXPECT_EQ(loadTexturePixels("no_such_picture"), nullptr);
  // Three lookups through two functions must share one message, so a texture missing in each frame
  // does not flood the log.
  std::size_t lines = 0;
  for (auto& l : Log::recent()) lines += l.find("no_such_picture") != std::string::npos;
  EXPECT_EQ(lines, 1u);
  EXPECT_FALSE(loadTexture("../secrets"));
}

}  // namespace
}  // namespace mw
