/*
 * Checks the crane's two sliders and its contact with water, using the scene and fixture of
 * crane_scene.h. The rope and arm tests set values through setValue, so the scene's wiring to
 * ropeAni and armAni is exercised too, while the last test calls the trigger handler directly.
 */
#include <gtest/gtest.h>

#include "tests/building/crane_scene.h"

namespace mw::test {
namespace {

using CraneAnimations = CraneSiteTest;

TEST_F(CraneAnimations, TheRopeSliderLowersTheHookOneUnitPerUnitOfRope) {
  load();
  Slider& rope = *obj("UI/Rope").getComponent<Slider>();
  struct Case {
    float value, hookY;
  };
  // The hook sits at 2 minus the rope's length: a rope of 0.5 leaves it at 1.5, and one of 5 puts
  // it at -3.
  for (Case c : {Case{2, 0}, Case{0.5f, 1.5f}, Case{5, -3}}) {
    rope.setValue(c.value);
    EXPECT_FLOAT_EQ(obj("Crane/Arm/Rope").transform().localScale().y, c.value);
    vec3 hook = obj("Crane/Arm/Hook").transform().localPosition();
    EXPECT_FLOAT_EQ(hook.y, c.hookY) << c.value;
    EXPECT_FLOAT_EQ(hook.x, 0.25f);
    EXPECT_FLOAT_EQ(hook.z, 0.75f);
    EXPECT_TRUE(rt->logged("rope......" + formatFloat(c.value)));
  }
  rope.setValue(0);
  EXPECT_FLOAT_EQ(obj("Crane/Arm/Rope").transform().localScale().y, 0);
  EXPECT_FLOAT_EQ(obj("Crane/Arm/Hook").transform().localPosition().y, 2);
  EXPECT_FLOAT_EQ(obj("Crane/Arm/Rope").transform().localScale().x, 0.1f) << "only the length follows";
}

TEST_F(CraneAnimations, TheArmSliderRaisesAndDrawsInTheArm) {
  load();
  Slider& arm = *obj("UI/ArmSlider").getComponent<Slider>();
  // Goes up first, so that the 0 after it is a change of value.
  arm.setValue(1);
  arm.setValue(0);
  vec3 p = obj("Crane/Arm").transform().localPosition();
  EXPECT_FLOAT_EQ(p.x, 0.5f) << "x stays";
  EXPECT_FLOAT_EQ(p.y, 0.288f);
  EXPECT_FLOAT_EQ(p.z, 0);
  arm.setValue(1);
  p = obj("Crane/Arm").transform().localPosition();
  EXPECT_FLOAT_EQ(p.y, 1.888f);
  EXPECT_FLOAT_EQ(p.z, -6.75f);
  EXPECT_TRUE(rt->logged("slider2......1"));
}

TEST_F(CraneAnimations, EachFrameLogsTheArmSliderTwice) {
  load();
  // Without a notification armAni stays out of it, and the lines counted below come from the three
  // frames.
  obj("UI/ArmSlider").getComponent<Slider>()->setValueWithoutNotify(0.5f);
  Log::clear();
  rt->stepFrames(3);
  EXPECT_EQ(rt->logCount("slider2z......-3.375"), 3u);
  EXPECT_EQ(rt->logCount("slider2y......1.025"), 3u);
}

TEST_F(CraneAnimations, WaterFailsTheLevelAThirdOfASecondLater) {
  load();
  obj("Crane").transform().setPosition(obj("Water").transform().position());
  rt->step();  // the contact
  EXPECT_FALSE(obj("Dialogs/Failed").activeSelf());
  // Runs 16 frames, two short of the 18 that make 0.3 s at 60 frames a second.
  run(0.3f - 2.0f / 60);
  EXPECT_FALSE(obj("Dialogs/Failed").activeSelf()) << "not at once";
  EXPECT_FALSE(kinematic());
  run(2.0f / 60);
  EXPECT_TRUE(obj("Dialogs/Failed").activeSelf());
  EXPECT_TRUE(kinematic());
}

TEST_F(CraneAnimations, OtherTagsAreIgnored) {
  load();
  crane->onTriggerEnter(colliderOf("Cube"));
  crane->onTriggerEnter(colliderOf("Pillar"));
  // Well past the 0.3 s delay, so a late failure would show.
  run(1);
  EXPECT_FALSE(obj("Dialogs/Failed").activeSelf());
}

}  // namespace
}  // namespace mw::test
