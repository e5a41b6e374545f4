// The lifter's step signs: free forks, a bundle on them, held while a bundle is set down.
#include <gtest/gtest.h>

#include "tasks/building/fixRods.h"
#include "tests/building/lift_site.h"

namespace mw::test {
namespace {

using LifterSignsTest = LiftSiteTest;

TEST_F(LifterSignsTest, OneSignAtATimeFollowsTheFlagAndTheHold) {
  json signs = object("Signs");
  signs["children"] = {object("Empty"), object("Carrying"), object("Waiting")};
  load(liftSite({{"type", "LifterSigns"}, {"vehicle", "Lifter"}, {"empty", "Signs/Empty"},
                 {"carrying", "Signs/Carrying"}, {"waiting", "Signs/Waiting"}, {"rods", true}},
                {signs}));
  struct Case {
    bool picked, held;
    const char* shown;
  };
  // The hold outranks the flag: with the body kinematic the waiting sign shows whether isPicked is
  // true or false. The last case repeats the first, so a sign that stays on after its state has
  // ended fails the test.
  for (const Case& c : {Case{false, false, "Empty"}, Case{true, false, "Carrying"}, Case{true, true, "Waiting"},
                        Case{false, true, "Waiting"}, Case{false, false, "Empty"}}) {
    // No fixRods component is in this scene, so the test writes that class's static flag itself
    // before the step.
    fixRods::isPicked = c.picked;
    the<Rigidbody>("Lifter").setKinematic(c.held);
    rt->step();
    for (const char* sign : {"Empty", "Carrying", "Waiting"})
      EXPECT_EQ(obj(std::string("Signs/") + sign).activeSelf(), std::string(sign) == c.shown) << c.shown << " " << sign;
  }
}

}  // namespace
}  // namespace mw::test
