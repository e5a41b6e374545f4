#include <gtest/gtest.h>

#include "engine/core/class_registry.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace mw {
namespace {

// Draws like an on-screen steering wheel: white, depth 2, turned about its centre.
class Wheel : public Component {
  MW_CLASS(Wheel)
 public:
  static void describe(ClassBuilder<Wheel>&) {}
  float total = 0;
  void onGUI() override {
    Gui::setColor({1, 1, 1, 1});
    Gui::setDepth(2);
    Gui::rotateAroundPivot(total, {100, 400});
    Gui::drawTexture({50, 350, 100, 100}, "steering");
  }
};

class Overlay : public Component {
  MW_CLASS(Overlay)
 public:
  static void describe(ClassBuilder<Overlay>&) {}
  void onGUI() override {
    Gui::resetMatrix();
    Gui::setColor({1, 0, 0, 0.5f});
    Gui::setDepth(0);
    Gui::drawTexture({0, 0, 10, 10}, "dot");
  }
};

TEST(GuiPass, RecordsRotatedDrawsEachFrame) {
  World w;
  installUi(w);
  auto* wheel = w.createObject("Car")->addComponent<Wheel>();
  w.createObject("HUD")->addComponent<Overlay>();
  wheel->total = 90;
  w.step(1.0f / 60);

  const auto& calls = Gui::drawnThisFrame();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].texture, "steering");
  EXPECT_FLOAT_EQ(calls[0].rotation, 90);
  EXPECT_EQ(calls[0].pivot, vec2(100, 400));
  EXPECT_EQ(calls[0].depth, 2);
  // Clockwise on screen (y down): the right-hand point of the wheel moves to its bottom.
  vec3 right = calls[0].matrix * vec3(150, 400, 1);
  EXPECT_NEAR(right.x, 100, 1e-3f);
  EXPECT_NEAR(right.y, 450, 1e-3f);
  EXPECT_FLOAT_EQ(calls[1].rotation, 0);
  EXPECT_EQ(calls[1].color, vec4(1, 0, 0, 0.5f));
  // Lower depth draws on top, so it comes last.
  auto order = Gui::drawOrder();
  EXPECT_EQ(order[0].texture, "steering");
  EXPECT_EQ(order[1].texture, "dot");

  // The next frame starts clean: the rotation does not pile up across frames.
  wheel->total = -30;
  w.step(1.0f / 60);
  ASSERT_EQ(Gui::drawnThisFrame().size(), 2u);
  EXPECT_FLOAT_EQ(Gui::drawnThisFrame()[0].rotation, -30);
  wheel->setEnabled(false);
  w.step(1.0f / 60);
  ASSERT_EQ(Gui::drawnThisFrame().size(), 1u);
  EXPECT_EQ(Gui::drawnThisFrame()[0].texture, "dot");
}

TEST(GuiPass, RotationsComposeAboutTheirPivots) {
  World w;
  installUi(w);
  w.step(1.0f / 60);
  Gui::beginFrame();
  Gui::rotateAroundPivot(90, {0, 0});
  Gui::rotateAroundPivot(90, {0, 0});
  vec3 p = Gui::matrix() * vec3(1, 0, 1);
  EXPECT_NEAR(p.x, -1, 1e-5f);
  EXPECT_NEAR(p.y, 0, 1e-5f);
  Gui::resetMatrix();
  EXPECT_EQ(Gui::matrix(), glm::mat3(1));
}

}  // namespace
}  // namespace mw
