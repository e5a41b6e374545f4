// The slab-laying machine lays each hidden slab it passes over, looking straight down.
#include <gtest/gtest.h>

#include "engine/render/renderers.h"
#include "tasks/building/fixSlaps.h"
#include "tests/building/lift_site.h"

namespace mw::test {
namespace {

// A row of 92 hidden slabs 2 m apart along x, each at its own height under a raised parent;
// the machine above them, its body and its stack apart.
json layingSite(int slabs = 92) {
  json row = object("Row", {0, 0.5, 0});
  row["children"] = json::array();
  for (int i = 0; i < slabs; ++i) {
    json slab = object("slab" + std::to_string(i), {2 * i, 0.01 * (i % 7), i % 3});
    slab["tag"] = "slap";
    slab["components"] = {{{"type", "BoxCollider"}, {"size", {1.8, 0.1, 0.9}}},
                          {{"type", "MeshRenderer"}, {"mesh", "box"}, {"enabled", false}}};
    row["children"].push_back(slab);
  }
  json body = object("Body", {0, 0, 40});
  body["components"] = {{{"type", "Rigidbody"}, {"useGravity", false}}};
  json stack = object("Stack", {3, 2, 1});
  json machine = object("Machine", {0, 2, -10});
  machine["components"] = {{{"type", "fixSlaps"}, {"frontoffSets", {0, 0, 0}}, {"craftMachine", "Body"},
                            {"slapsBundle", "Stack"}}};
  return liftSite(nullptr, {row, body, stack, machine});
}

class LayingMachine : public LiftSiteTest {
 protected:
  /// Over slab i (its x, its z) for one frame.
  void over(int i) {
    obj("Machine").transform().setPosition({2 * i, 2, i % 3});
    rt->step();
  }
};

TEST_F(LayingMachine, NinetyTwoSlabsEndTheTaskAtOneHundredWithTheStackShrunk) {
  load(layingSite());
  for (int i = 0; i < 91; ++i) over(i);
  EXPECT_EQ(TimeController::Percentage, 91);
  over(91);
  EXPECT_EQ(TimeController::Percentage, 92);
  EXPECT_FALSE(kinematic("Body"));
  rt->step();
  EXPECT_EQ(TimeController::Percentage, 100);
  EXPECT_TRUE(kinematic("Body"));
  const Transform& stack = obj("Stack").transform();
  EXPECT_NEAR(stack.localScale().y, 1 - 0.46f, 1e-4f);
  EXPECT_EQ(stack.localScale().x, 1);
  EXPECT_EQ(stack.localPosition(), vec3(3, 2, 1));
  EXPECT_EQ(rt->logCount("it is working...."), 92u);
  run(0.9f);
  EXPECT_FALSE(obj("Dialogs/Success").activeSelf());
  run(0.2f);
  EXPECT_TRUE(obj("Dialogs/Success").activeSelf());
}

TEST_F(LayingMachine, ALaidSlabShowsAtHeightZeroAndIsLaidOnce) {
  load(layingSite());
  for (int pass = 0; pass < 3; ++pass) over(5);
  EXPECT_EQ(TimeController::Percentage, 1);
  GameObject& slab = obj("Row/slab5");
  EXPECT_EQ(slab.transform().localPosition(), vec3(10, 0, 2));
  EXPECT_TRUE(slab.getComponent<MeshRenderer>()->enabled());
  EXPECT_FALSE(slab.getComponent<BoxCollider>()->enabled());
}

TEST_F(LayingMachine, TheRayReachesTwoMetresDownAndIgnoresOtherTags) {
  load(layingSite());
  obj("Row/slab1").tag = "Untagged";
  over(1);
  obj("Machine").transform().setPosition({4, 2.7f, 2});  // slab 2's top is 2.13 m below
  rt->step();
  EXPECT_EQ(TimeController::Percentage, 0);
  EXPECT_FALSE(obj("Row/slab1").getComponent<MeshRenderer>()->enabled());
}

}  // namespace
}  // namespace mw::test
