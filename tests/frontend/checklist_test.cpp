// The pizza counter's checklist on a small counter: the starting cash is only ever written
// for a player who never had any, presses count items without limit, and the cash counter
// brings the sedan in and hands it to physics a second later.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/settings_store.h"
#include "frontend/checklistSelect.h"
#include "tests/support/level_flow_test.h"

namespace mw {
namespace {

class Checklist : public test::LevelFlowTest {
 protected:
  // The text starts with a comma because it continues a JSON list of objects. The sedan, its
  // camera and the walk controls start inactive, so a test can tell that the counter switched them
  // on.
  void SetUp() override {
    LevelFlowTest::SetUp();
    extraObjects = R"(,
      { "name": "CounterCam", "transform": { "position": [0, 1, -6] }, "components": [ { "type": "Camera", "depth": 5 } ] },
      { "name": "Small", "tag": "pizza1", "transform": { "position": [-2, 1, 0] }, "components": [ { "type": "BoxCollider" } ] },
      { "name": "Medium", "tag": "pizza2", "transform": { "position": [0, 1, 0] }, "components": [ { "type": "BoxCollider" } ] },
      { "name": "Large", "tag": "pizza3", "transform": { "position": [2, 1, 0] }, "components": [ { "type": "BoxCollider" } ] },
      { "name": "Till", "tag": "gotocashcounter", "transform": { "position": [0, 2.5, 0] }, "components": [ { "type": "BoxCollider" } ] },
      { "name": "Sedan", "active": false, "components": [ { "type": "Rigidbody", "isKinematic": true, "useGravity": false } ] },
      { "name": "SedanCam", "active": false },
      { "name": "WalkControls", "active": false },
      { "name": "Balance", "components": [ { "type": "TextMesh", "text": "-" } ] },
      { "name": "Counter", "components": [ { "type": "checklistSelect", "cam": "CounterCam:Camera", "carsedan": "Sedan",
          "cameracar": "SedanCam", "canvas": "WalkControls", "cbalance": "Balance:TextMesh" } ] })";
  }
  // The frame after the load lets the counter do its opening work before a test reads the store or
  // presses anything.
  void open() {
    load(17);
    frames(1);
  }
  // Projects the object's position through the counter's own camera, the one the checklist is
  // given as cam, and clicks that pixel.
  void pressOn(const char* path) {
    vec3 p = rt().find("CounterCam")->getComponent<Camera>()->worldToScreenPoint(rt().find(path)->transform().position());
    click({p.x, p.y});
  }
  SettingsStore& store() { return world().settings(); }
  const std::string& balance() { return rt().find("Balance")->getComponent<TextMesh>()->text; }
};

TEST_F(Checklist, TheStartingCashGoesOnlyToAPlayerWhoNeverHadAny) {
  struct Case {
    int stored;  // -1: never stored
    int after;
  };
  // A stored 0 is not the same as no entry: a player who spent everything stays at 0, and only the
  // missing key gets 500.
  for (Case c : {Case{-1, 500}, Case{0, 0}, Case{2600, 2600}}) {
    SCOPED_TRACE(c.stored);
    store().deleteKey("myCash");
    if (c.stored >= 0) store().setInt("myCash", c.stored);
    store().setInt("expns", 40);
    // The flag is static and outlives a level load. Left set by the case before, it would keep the
    // next open() from giving any starting cash.
    checklistSelect::cashcheck = false;  // a new run
    open();
    EXPECT_EQ(store().getInt("myCash"), c.after);
    EXPECT_EQ(balance(), std::to_string(c.after));
    EXPECT_EQ(store().getInt("levelbonus"), 100);
    EXPECT_EQ(store().getInt("expns"), 0);
  }
}

TEST_F(Checklist, ASecondCounterInTheSameRunLeavesTheCashButResetsTheRest) {
  open();
  ASSERT_EQ(store().getInt("myCash"), 500);
  // Makes the count non-zero first, so that finding 0 after the second open() proves a reset.
  pressOn("Small");
  store().setInt("myCash", 900);  // earned since
  store().setInt("expns", 40);
  open();
  EXPECT_EQ(store().getInt("myCash"), 900);
  EXPECT_EQ(store().getInt("expns"), 0);
  EXPECT_EQ(checklistSelect::countsmallpiza, 0);
}

TEST_F(Checklist, ItemPressesCountWithoutLimit) {
  open();
  for (int i = 0; i < 12; ++i) pressOn("Small");
  pressOn("Medium");
  pressOn("Large");
  pressOn("Large");
  EXPECT_EQ(checklistSelect::countsmallpiza, 12);
  EXPECT_EQ(checklistSelect::countMediumpiza, 1);
  EXPECT_EQ(checklistSelect::countlargepiza, 2);
  // The log is matched as the counter writes it, with the count directly after the words.
  EXPECT_TRUE(logged("Total Number of Small Pizza12"));
  EXPECT_TRUE(logged("Total Number of MediuumPizza1"));
  EXPECT_TRUE(logged("Total Number of Large Pizza2"));
  EXPECT_FALSE(rt().find("Sedan")->activeSelf()) << "items alone bring no car";
}

// The body starts kinematic and without gravity. The two waits add up to 0.9 and 1.1 seconds, on
// either side of the one second delay, which leaves room for frame rounding.
TEST_F(Checklist, TheCashCounterBringsTheSedanAndHandsItToPhysicsASecondLater) {
  open();
  pressOn("Till");
  for (const char* shown : {"Sedan", "SedanCam", "WalkControls"}) EXPECT_TRUE(rt().find(shown)->activeSelf()) << shown;
  auto* body = rt().find("Sedan")->getComponent<Rigidbody>();
  seconds(0.9f);
  EXPECT_TRUE(body->isKinematic());
  seconds(0.2f);
  EXPECT_FALSE(body->isKinematic());
}

}  // namespace
}  // namespace mw
