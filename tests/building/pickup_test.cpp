// The forks' pick-up, the same for the rod lifter (fixRods) and the slab lifter (lifter).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tasks/building/fixRods.h"
#include "tasks/building/lifter.h"
#include "tests/building/lift_site.h"

namespace mw::test {
namespace {

// One row per lifter class. isPicked hands back a reference to that class's static flag, because a
// test writes the flag as well as reading it.
struct LifterClass {
  const char* name;
  int pieces;  // the marker child follows them
  std::function<bool&()> isPicked;
};

// The explicit bool& return type is needed: left to deduction, the lambdas would return a plain
// bool, which cannot bind to the reference that the function type promises.
const LifterClass kClasses[] = {
    {"fixRods", 8, []() -> bool& { return fixRods::isPicked; }},
    {"lifter", 20, []() -> bool& { return lifter::isPicked; }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's own
// namespace; a parameter is then printed by its name instead of as raw bytes.
void PrintTo(const LifterClass& c, std::ostream* out) { *out << c.name; }

class Pickup : public LiftSiteTest, public ::testing::WithParamInterface<LifterClass> {
 protected:
  /// The lifter at the origin facing +z, with `more` around it.
  void loadWith(json more, json offset = {0, 0, 0}) {
    load(liftSite({{"type", GetParam().name}, {"obj", "Lifter/Forks"}, {"frontoffSets", offset}}, std::move(more)));
  }
  // The bundle's box is 2 m deep, so its near face lies 1 m before the given position. The null
  // behaviour leaves it without a script of its own.
  json bundleAt(const std::string& name, json at) { return bundle(name, GetParam().pieces, std::move(at), nullptr); }
  std::string marker(const std::string& b) { return b + "/marker"; }
  bool& picked() { return GetParam().isPicked(); }
};

TEST_P(Pickup, ABundleWithinReachHangsOnTheForks) {
  // load() steps one frame after loading, and the pick-up happens within it, so the result can be
  // checked at once.
  loadWith({bundleAt("Near", {0, 0, 7})});
  EXPECT_TRUE(picked());
  EXPECT_TRUE(rt->logged("it is working...."));
  GameObject& near = obj("Lifter/Forks/Near");
  EXPECT_FALSE(near.getComponent<Rigidbody>()->useGravity);
  EXPECT_TRUE(near.getComponent<Rigidbody>()->isKinematic());
  EXPECT_FALSE(obj(marker("Lifter/Forks/Near")).activeSelf());
  EXPECT_EQ(near.transform().position(), vec3(0, 0, 7)) << "taken where it stands";
}

TEST_P(Pickup, OnlyTheNearestThingWithinEightMetresCounts) {
  json wall = object("Wall", {0, 0, 3});
  wall["components"] = {{{"type", "BoxCollider"}}};
  loadWith({wall, bundleAt("Behind", {0, 0, 6}), bundleAt("Far", {20, 0, 9.5})});
  EXPECT_FALSE(picked()) << "the bundle behind the wall is not seen";
  obj("Lifter").transform().setPosition({20, 0, 0});
  rt->stepFrames(2);
  EXPECT_FALSE(picked()) << "the far bundle's face is 8.5 m ahead";
  // From z = 1 the face at z = 8.5 is 7.5 m away, inside the reach.
  obj("Lifter").transform().setPosition({20, 0, 1});
  rt->stepFrames(2);
  EXPECT_TRUE(picked());
  EXPECT_EQ(obj("Behind").parent(), nullptr);
}

TEST_P(Pickup, NothingMoreIsTakenWhileOneIsCarried) {
  loadWith({bundleAt("First", {0, 0, 5}), bundleAt("Second", {10, 0, 5})});
  ASSERT_TRUE(picked());
  obj("Lifter/Forks/First").transform().setLocalPosition({4, 0, 0});  // clear of the ray
  obj("Lifter").transform().setPosition({10, 0, 0});
  rt->stepFrames(2);
  EXPECT_EQ(obj("Second").parent(), nullptr);
  picked() = false;  // what a placement does
  // First still hangs on the forks here: clearing the flag alone is enough for the next pick-up.
  rt->stepFrames(2);
  EXPECT_EQ(obj("Lifter/Forks/Second").parent(), &obj("Lifter/Forks"));
}

// The offset is in world axes: turned a quarter right the lifter looks along +x from
// (0, 0, 5), not from (5, 0, 0); a carried bundle turns with it.
TEST_P(Pickup, TheRayOffsetDoesNotTurnWithTheLifterButTheLoadDoes) {
  // Turned is the decoy: it stands where a ray starting at (5, 0, 0) would hit it.
  loadWith({bundleAt("OnTheOffset", {4, 0, 5}), bundleAt("Turned", {7, 0, 0})}, {0, 0, 5});
  ASSERT_FALSE(picked());
  const quat quarter = glm::angleAxis(glm::radians(90.0f), vec3(0, 1, 0));
  obj("Lifter").transform().setRotation(quarter);
  rt->stepFrames(2);
  ASSERT_TRUE(picked());
  EXPECT_EQ(obj("Lifter/Forks/OnTheOffset").parent(), &obj("Lifter/Forks"));
  EXPECT_EQ(obj("Turned").parent(), nullptr);
  obj("Lifter").transform().setRotation(quarter * quarter);
  // The quarter turn takes (x, z) to (z, -x), so (4, 0, 5) becomes (5, 0, -4). No step is needed
  // before reading it, since the load follows through its parent.
  const vec3 expected = quarter * vec3(4, 0, 5);
  const vec3 p = obj("Lifter/Forks/OnTheOffset").transform().position();
  EXPECT_NEAR(p.x, expected.x, 1e-4f);
  EXPECT_NEAR(p.z, expected.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(BothLifters, Pickup, ::testing::ValuesIn(kClasses),
                         [](const ::testing::TestParamInfo<LifterClass>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mw::test
