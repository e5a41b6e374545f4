#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "levelflow/GuideArrow.h"
#include "levelflow/LevelState.h"
#include "levelflow/classes.h"

namespace mw {
namespace {

// A vehicle at the origin; goals g1 (10 ahead), g2 (6 to the right), g3 (20 behind),
// "spot" (tagged, 8 to the left), "later" (inactive at the start, 3 ahead), "pad" (a
// trigger with two colliders, 30 ahead) and "Load" (scaled to nothing, an empty bucket).
std::string arrowScene(const std::string& goalFields) {
  return R"({"scene":"arrow","objects":[
    {"name":"Car","transform":{"position":[0,0,0]}},
    {"name":"g1","transform":{"position":[0,0,10]}},
    {"name":"g2","transform":{"position":[6,0,0]}},
    {"name":"g3","transform":{"position":[0,0,-20]}},
    {"name":"spot","tag":"goalSpot","transform":{"position":[-8,0,0]}},
    {"name":"later","active":false,"transform":{"position":[0,0,3]}},
    {"name":"pad","transform":{"position":[0,0,30]},"components":[{"type":"BoxCollider"},{"type":"BoxCollider"}]},
    {"name":"Load","transform":{"scale":[0,0,0]}},
    {"name":"Guide","components":[{"type":"GuideArrow","vehicle":"Car","arrow":"Guide/Arrow","puff":"Guide/Puff",)" +
         goalFields + R"(}],
     "children":[{"name":"Arrow"},{"name":"Puff"}]}]})";
}

struct ArrowLevel {
  explicit ArrowLevel(const std::string& goalFields) {
    registerLevelflowClasses();
    resetLevelState();
    rt = std::make_unique<Runtime>();
    EXPECT_TRUE(rt->loadSceneJson(arrowScene(goalFields))) << rt->lastError();
    rt->step();
    guide = rt->find("Guide")->getComponent<GuideArrow>();
  }
  GameObject* obj(const char* path) const { return rt->find(path); }
  std::string target() const { return guide->target() ? guide->target()->name : "none"; }
  /// Degrees from +Z toward +X that the arrow points.
  float yaw() const {
    vec3 f = obj("Guide")->transform().forward();
    return std::atan2(f.x, f.z) * kRad2Deg;
  }
  std::unique_ptr<Runtime> rt;
  GuideArrow* guide = nullptr;
};

TEST(GuideArrow, PointsAtTheNearestGoalAndMovesOnWhenItIsDone) {
  ArrowLevel l(R"("goalPrefix":"g","goalCount":3)");
  EXPECT_EQ(l.target(), "g2");
  EXPECT_NEAR(l.yaw(), 90, 0.5);
  EXPECT_NEAR(l.obj("Guide")->transform().position().y, l.guide->height, 1e-4);

  l.obj("g2")->setActive(false);
  l.rt->step();
  EXPECT_EQ(l.target(), "g1");
  EXPECT_NEAR(l.yaw(), 0, 0.5);
  EXPECT_EQ(l.guide->goalsLeft(), 2);

  // The vehicle drives past g1: g3 is nearer once the vehicle is well behind.
  l.obj("Car")->transform().setPosition({0, 0, -12});
  l.rt->step();
  EXPECT_EQ(l.target(), "g3");
  EXPECT_NEAR(std::abs(l.yaw()), 180, 0.5);
}

TEST(GuideArrow, ADoneGoalPuffsWhereItWasAndTheArrowHidesWhenNoneIsLeft) {
  ArrowLevel l(R"("goalPrefix":"g","goalCount":3,"puffTime":0.5)");
  GameObject* puff = l.obj("Guide/Puff");
  EXPECT_FALSE(puff->activeSelf());

  l.obj("g2")->setActive(false);
  l.rt->step();
  ASSERT_TRUE(puff->activeSelf());
  EXPECT_NEAR(puff->transform().position().x, 6, 1e-3);
  l.rt->stepFrames(40);
  EXPECT_FALSE(puff->activeSelf()) << "the puff is over after its time";

  l.obj("g1")->setActive(false);
  l.rt->world().destroy(l.obj("g3"));
  l.rt->step();
  l.rt->step();
  EXPECT_EQ(l.target(), "none");
  EXPECT_FALSE(l.obj("Guide/Arrow")->activeSelf());
  EXPECT_EQ(l.guide->goalsLeft(), 0);
}

TEST(GuideArrow, GoalsComeFromATagAndFromAListThatMayWaitForItsStage) {
  ArrowLevel l(R"("goalTag":"goalSpot","goals":["later"])");
  EXPECT_EQ(l.target(), "spot") << "a listed goal inactive at the start is not done yet, nor pointed at";
  EXPECT_FALSE(l.obj("Guide/Puff")->activeSelf());

  l.obj("later")->setActive(true);
  l.rt->step();
  EXPECT_EQ(l.target(), "later");
  EXPECT_EQ(l.guide->goalsLeft(), 2);
}

// The car faces +Z. g2 is 6 beside it and g1 10 ahead: as the crow flies g2 is nearer,
// by the way there (a quarter turn costs about 9.4 at a turn cost of 6) g1 is.
TEST(GuideArrow, ATurnCostLeadsToTheGoalAheadRatherThanTheOneBeside) {
  struct Case {
    const char* fields;
    const char* facingPlusZ;
    const char* facingPlusX;
  };
  const Case cases[] = {{R"("goalPrefix":"g","goalCount":2)", "g2", "g2"},
                        {R"("goalPrefix":"g","goalCount":2,"turnCost":6)", "g1", "g2"}};
  for (const Case& c : cases) {
    ArrowLevel l(c.fields);
    EXPECT_EQ(l.target(), c.facingPlusZ) << c.fields;
    l.obj("Car")->transform().setEulerAngles({0, 90, 0});
    l.rt->step();
    EXPECT_EQ(l.target(), c.facingPlusX) << c.fields << ": turned toward g2";
  }
}

TEST(GuideArrow, DoesNotFlickerBetweenTwoGoalsAtAboutTheSameDistance) {
  ArrowLevel l(R"("goalPrefix":"g","goalCount":2)");
  ASSERT_EQ(l.target(), "g2");
  // g1 is now a little nearer than g2, but not by the margin.
  l.obj("Car")->transform().setPosition({0, 0, 4});
  l.rt->step();
  EXPECT_EQ(l.target(), "g2");
  l.obj("Car")->transform().setPosition({0, 0, 6});
  l.rt->step();
  EXPECT_EQ(l.target(), "g1");
}

TEST(GuideArrow, AGoalIsDoneOnceAllItsCollidersAreSwitchedOff) {
  ArrowLevel l(R"("goals":["pad"])");
  ASSERT_EQ(l.target(), "pad");
  std::vector<Collider*> colliders = l.obj("pad")->getComponents<Collider>();
  ASSERT_EQ(colliders.size(), 2u);
  colliders[0]->setEnabled(false);
  l.rt->step();
  EXPECT_EQ(l.target(), "pad") << "one collider still on";
  colliders[1]->setEnabled(false);
  l.rt->step();
  EXPECT_EQ(l.target(), "none");
  EXPECT_TRUE(l.obj("Guide/Puff")->activeSelf()) << "a spent goal is done like a hidden one";
}

// The goal just done lies nearest the vehicle; hidden or spent and left in view, it must not
// keep the arrow from the next one.
TEST(GuideArrow, MovesOnFromAGoalDoneBesideTheVehicle) {
  for (bool hide : {true, false}) {
    ArrowLevel l(R"("goals":["pad","g1"])");
    l.obj("Car")->transform().setPosition({0, 0, 27});
    l.rt->step();
    ASSERT_EQ(l.target(), "pad");
    if (hide) l.obj("pad")->setActive(false);
    else
      for (Collider* c : l.obj("pad")->getComponents<Collider>()) c->setEnabled(false);
    l.rt->step();
    EXPECT_EQ(l.target(), "g1") << (hide ? "hidden" : "spent");
  }
}

// In order, the arrow points at the first listed goal left, however near the others are;
// a first goal still waiting for its stage leaves nothing to point at.
TEST(GuideArrow, InOrderPointsAtTheFirstListedGoalLeft) {
  struct Case {
    const char* goals;
    const char* first;
    const char* afterFirstDone;
  };
  for (const Case& c : {Case{R"(["g3","g2","g1"])", "g3", "g2"}, Case{R"(["later","g2"])", "none", "g2"}}) {
    ArrowLevel l(std::string(R"("inOrder":true,"goals":)") + c.goals);
    EXPECT_EQ(l.target(), c.first) << c.goals;
    l.rt->world().destroy(l.obj(c.first == std::string("none") ? "later" : c.first));
    l.rt->step();
    l.rt->step();
    EXPECT_EQ(l.target(), c.afterFirstDone) << c.goals;
  }
}

// While the load does not show, the arrow points at where it is taken up, however near the
// goals are; once every goal is done there is nothing left to fetch it for.
TEST(GuideArrow, AnEmptyLoadSendsTheArrowToThePickupFirst) {
  ArrowLevel l(R"("goals":["g1","g2"],"load":"Load","pickup":"g3")");
  ASSERT_EQ(l.target(), "g3");
  GameObject* load = l.obj("Load");
  struct Step {
    float scale;
    bool loadActive;
    bool pickupActive;
    const char* target;
  };
  for (const Step& s : {Step{8, true, true, "g2"}, Step{8, false, true, "g3"}, Step{0, true, true, "g3"},
                        Step{0, true, false, "g2"}}) {
    load->transform().setLocalScale(vec3(s.scale));
    load->setActive(s.loadActive);
    l.obj("g3")->setActive(s.pickupActive);
    l.rt->step();
    EXPECT_EQ(l.target(), s.target) << "scale " << s.scale << ", load active " << s.loadActive << ", pickup active "
                                    << s.pickupActive;
  }
  l.obj("g3")->setActive(true);
  l.obj("g1")->setActive(false);
  l.obj("g2")->setActive(false);
  l.rt->step();
  EXPECT_EQ(l.target(), "none");
}

}  // namespace
}  // namespace mw
