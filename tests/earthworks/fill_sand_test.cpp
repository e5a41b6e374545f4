/*
 * Drives two loaders in and out of a sand heap and a concrete heap and checks how their buckets
 * take, hold and pour a load. The heap's tag selects the load object, the bucket's tilt decides
 * between taking and pouring, and leaving the heap arms the pour. Whether a load exists is a
 * static flag shared by both buckets, so it outlives a runtime and has to be set again for each
 * scene. The helpers of Filling run frames after a move or tilt, because triggers and tilt take
 * effect only in the frame update.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/game_classes.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "levelflow/TaskKit.h"
#include "tasks/earthworks/fillSand.h"
#include "tests/support/task_scene.h"

namespace mw::test {
namespace {

// Builds a loader whose body sits on the root while the trigger and the behaviour sit on the child
// that tilts. The name is also used in the "hand" path, so each behaviour refers to its own
// bucket. Both streams start inactive.
std::string bucket(const std::string& name, float x) {
  return R"({"name":")" + name + R"(","transform":{"position":[)" + std::to_string(x) + R"(,1,-20]},
     "components":[{"type":"Rigidbody","isKinematic":true,"useGravity":false}],
     "children":[{"name":"Bucket","components":[{"type":"BoxCollider","isTrigger":true},
                   {"type":"fillSand","hand":")" + name + R"(/Bucket","sandDes":"Marker"}],
       "children":[{"name":"Sand","children":[{"name":"Pour","active":false}]},
                   {"name":"Concrete","children":[{"name":"Pour","active":false}]}]}]})";
}

/// Two loaders far south of a sand heap (x -10) and a concrete heap (x 10), both triggers.
std::string fillingScene(bool guides = true) {
  // Without guides, conIndicator and the arrow are left out, which the start-up test needs. Marker
  // stays in either case, because the buckets' sandDes refers to it.
  return R"({"scene":"task","objects":[
    {"name":"Marker"},
    )" + std::string(guides ? R"({"name":"conIndicator"},{"name":"ArrowRig","children":[{"name":"arrow","transform":{"position":[0,1200,0]}}]},)" : "") +
         R"({"name":"SandHeap","tag":"sand","transform":{"position":[-10,1,0]},
     "components":[{"type":"BoxCollider","isTrigger":true,"size":[4,2,4]}]},
    {"name":"ConHeap","tag":"con","transform":{"position":[10,1,0]},
     "components":[{"type":"BoxCollider","isTrigger":true,"size":[4,2,4]}]},
    )" + bucket("LoaderA", 0) + "," + bucket("LoaderB", 30) + "]}";
}

// Owns the runtime that both bucket pointers point into, so they must not be used after it is
// gone.
struct Filling {
  explicit Filling(int level = 6, bool guides = true, bool loadLeftByEarlierLevel = false) {
    registerGameClasses();
    Log::clear();
    rt = loadTaskScene(fillingScene(guides), level);
    // Written before the first frame, because the start-up that runs in that frame clears the
    // flag. Written later, the value would replace the start-up's result and hide it.
    fillSand::isfilled = loadLeftByEarlierLevel;
    rt->step();
    a = rt->find("LoaderA/Bucket")->getComponent<fillSand>();
    b = rt->find("LoaderB/Bucket")->getComponent<fillSand>();
  }
  /// Drives a loader to a heap ("sand", "con") or away from both ("out").
  void moveTo(const std::string& loader, const std::string& where) {
    // The heaps cover x from -12 to -8 and from 8 to 12, with z from -2 to 2, so z -20 is clear of
    // both. Leaving goes to x 0 for either loader, not back to its starting place.
    float x = where == "sand" ? -10.0f : where == "con" ? 10.0f : 0.0f;
    float z = where == "out" ? -20.0f : 0.0f;
    rt->find(loader)->transform().setPosition({x, 1, z});
    // Gives the physics time to report the trigger's entry or exit and the behaviour time to react
    // to it.
    rt->stepFrames(3);
  }
  // Negative angles tip the bucket. The tilt is judged by the rotation's x component, the sine of
  // half the angle: -30 degrees gives about -0.26, well past the -0.18 limit.
  void tilt(const std::string& loader, float degreesAboutX) {
    rt->find(loader + "/Bucket")->transform().setLocalEulerAngles({degreesAboutX, 0, 0});
    rt->stepFrames(1);
  }
  GameObject& load(const std::string& loader, const char* kind) { return *rt->find(loader + "/Bucket/" + kind); }
  GameObject& pour(const std::string& loader, const char* kind) { return *load(loader, kind).child(0); }
  // The load's state can be read from x alone: 1 is the untouched scene value, 8 a full bucket and
  // 0 a poured one.
  float scale(const std::string& loader, const char* kind) { return load(loader, kind).transform().localScale().x; }
  std::unique_ptr<Runtime> rt;
  fillSand* a = nullptr;
  fillSand* b = nullptr;
};

// At exactly -0.18 both answers are yes. On either side of it exactly one holds, which the two
// neighbouring floats show.
TEST(FillSand, TiltThresholdIsInclusiveBothWays) {
  EXPECT_TRUE(fillSand::curledUp(-0.18));
  EXPECT_TRUE(fillSand::tippedDown(-0.18));
  // The float nearest -0.18 lies just below it: it tips and does not take.
  const float justBelow = -0.18f, justAbove = std::nextafter(-0.18f, 0.0f);
  EXPECT_TRUE(fillSand::tippedDown(justBelow));
  EXPECT_FALSE(fillSand::curledUp(justBelow));
  EXPECT_TRUE(fillSand::curledUp(justAbove));
  EXPECT_FALSE(fillSand::tippedDown(justAbove));
  // About X alone the threshold sits near -20.7 degrees.
  EXPECT_TRUE(fillSand::curledUp(std::sin(-20.6 * 3.14159265 / 360)));
  // Dividing by 360 converts to radians and halves the angle in one step. At -20.6 degrees the
  // sine is about -0.1788, above the limit; at -20.8 it is about -0.1805, below it.
  EXPECT_TRUE(fillSand::tippedDown(std::sin(-20.8 * 3.14159265 / 360)));
}

// Follows one load through its whole cycle: filled inside the heap, armed on leaving, held while
// the bucket is curled up, poured when it tips.
TEST(FillSand, TakesInsideTheHeapAndPoursOnceAfterLeavingTipped) {
  Filling f;
  f.moveTo("LoaderA", "sand");
  EXPECT_TRUE(f.a->canFill);
  EXPECT_EQ(f.a->stone.get(), &f.load("LoaderA", "Sand"));
  EXPECT_FLOAT_EQ(f.scale("LoaderA", "Sand"), 8);
  EXPECT_TRUE(fillSand::isfilled);
  EXPECT_GE(Log::count(" Hurra! Sand is filled......"), 2u) << "logged in every frame in the heap";
  // Unlike the line above, this one is written on crossing the heap's edge: once on the way in,
  // and a second time on the way out.
  EXPECT_EQ(Log::count("it's Sand......"), 1u);

  f.moveTo("LoaderA", "out");
  EXPECT_FALSE(f.a->canFill);
  EXPECT_TRUE(f.a->canDrop);
  EXPECT_EQ(Log::count("it's Sand......"), 2u);
  EXPECT_FLOAT_EQ(f.scale("LoaderA", "Sand"), 8) << "held while curled up";
  f.tilt("LoaderA", -30);
  f.rt->stepFrames(5);
  EXPECT_FLOAT_EQ(f.scale("LoaderA", "Sand"), 0);
  EXPECT_TRUE(f.pour("LoaderA", "Sand").activeSelf());
  EXPECT_FALSE(f.a->canDrop);
  // The bucket stays tipped for six frames, but the first pour clears canDrop, so the others add
  // no second line.
  EXPECT_EQ(Log::count(" Hurra! Sand has droped......"), 1u);
  EXPECT_TRUE(fillSand::isfilled) << "pouring leaves the flag to the pour's hits";
}

// Pouring needs only the flag, the exit from a heap and the tilt, not a load taken on this visit.
// The stream then keeps running back in the heap until the bucket curls up, which fills it and
// switches the stream off.
TEST(FillSand, EnteringTippedWithAnEarlierLoadStillPoursAndCurlingInAHeapStopsThePour) {
  Filling f;
  fillSand::isfilled = true;  // left by an earlier load
  f.tilt("LoaderA", -30);
  f.moveTo("LoaderA", "con");
  EXPECT_FLOAT_EQ(f.scale("LoaderA", "Concrete"), 1) << "tipped: nothing taken";
  f.moveTo("LoaderA", "out");
  EXPECT_FLOAT_EQ(f.scale("LoaderA", "Concrete"), 0);
  EXPECT_TRUE(f.pour("LoaderA", "Concrete").activeSelf());

  f.moveTo("LoaderA", "con");
  EXPECT_TRUE(f.pour("LoaderA", "Concrete").activeSelf()) << "still tipped";
  f.tilt("LoaderA", 0);
  EXPECT_FALSE(f.pour("LoaderA", "Concrete").activeSelf());
  EXPECT_FLOAT_EQ(f.scale("LoaderA", "Concrete"), 8);
}

// Entering the second heap redirects the load and stream references but does not empty the first
// load, so both end at scale 8.
TEST(FillSand, TheOtherKindOfHeapSwitchesTheLoadAndTheFirstKeepsItsScale) {
  Filling f;
  f.moveTo("LoaderA", "sand");
  f.moveTo("LoaderA", "con");
  EXPECT_EQ(f.a->stone.get(), &f.load("LoaderA", "Concrete"));
  EXPECT_EQ(f.a->stoneParticle.get(), &f.pour("LoaderA", "Concrete"));
  EXPECT_FLOAT_EQ(f.scale("LoaderA", "Concrete"), 8);
  EXPECT_FLOAT_EQ(f.scale("LoaderA", "Sand"), 8);
}

// Loader B is tipped before it enters, so it takes nothing itself. It pours because loader A's
// load has set the shared flag, while A's own load stays full.
TEST(FillSand, TheLoadFlagIsSharedBetweenBuckets) {
  Filling f;
  f.moveTo("LoaderA", "sand");
  f.moveTo("LoaderA", "out");
  f.tilt("LoaderB", -30);
  f.moveTo("LoaderB", "con");
  f.moveTo("LoaderB", "out");
  EXPECT_TRUE(f.pour("LoaderB", "Concrete").activeSelf()) << "B never took a load, A's lets it pour";
  EXPECT_FLOAT_EQ(f.scale("LoaderA", "Sand"), 8);
}

// The hint line follows the bucket: in a heap, full, and after a pour that added nothing to
// the progress within two seconds, the missed hint until the bucket is in a heap again. A
// pour that raises the progress says nothing more.
TEST(FillSand, APourThatAddsNothingSaysItMissedUntilTheNextHeap) {
  Filling f;
  f.a->inHeapHint = "In the heap";
  f.a->fullHint = "Full";
  f.a->missedHint = "Missed";
  // The progress is static, and the missed hint depends on whether it rises after a pour, so the
  // test starts from a known value and restores it at the end.
  task::setProgress(0);
  // Tipping before driving in keeps the bucket empty. Otherwise it would fill on arrival and the
  // "In the heap" line would not be seen.
  f.tilt("LoaderA", -30);
  f.moveTo("LoaderA", "con");
  EXPECT_EQ(f.a->step(), "In the heap");
  f.tilt("LoaderA", 0);
  EXPECT_EQ(f.a->step(), "Full");
  f.moveTo("LoaderA", "out");
  EXPECT_EQ(f.a->step(), "Full");
  f.tilt("LoaderA", -30);
  // With the frame of the tilt this makes 111 frames, about 1.85 s at 60 a second and still inside
  // the two seconds. The next 15 bring it to about 2.1 s.
  f.rt->stepFrames(110);
  EXPECT_EQ(f.a->step(), "") << "the pour may still land";
  f.rt->stepFrames(15);
  EXPECT_EQ(f.a->step(), "Missed");
  f.rt->stepFrames(300);
  EXPECT_EQ(f.a->step(), "Missed") << "until the next heap";
  f.moveTo("LoaderA", "con");
  EXPECT_EQ(f.a->step(), "In the heap");

  f.tilt("LoaderA", 0);
  f.moveTo("LoaderA", "out");
  f.tilt("LoaderA", -30);
  task::addProgress(50);  // this one lands
  // Three seconds, well past the point where a pour without progress would have reported a miss.
  f.rt->stepFrames(180);
  EXPECT_EQ(f.a->step(), "");
  task::setProgress(0);
}

// The pulse runs on level 6 and not on level 5. The last part shows the start-up's order: it looks
// the guides up before it clears the load flag, so a missing guide leaves the earlier value
// standing.
TEST(FillSand, GuidesPulseInTheConcreteLevelAndTheirAbsenceKeepsTheOldFlag) {
  {
    Filling f(6);
    // The fixture has already run one frame, so the marker is checked at half a second and the
    // indicator, 30 frames later, at a full second.
    f.rt->stepFrames(29);
    EXPECT_NEAR(f.rt->find("Marker")->transform().localScale().y, 2, 0.1);
    f.rt->stepFrames(30);
    EXPECT_NEAR(f.rt->find("conIndicator")->transform().localScale().x, 70, 2);
    EXPECT_GT(f.rt->find("ArrowRig/arrow")->transform().localPosition().y, 1200.5f);
  }
  {
    Filling f(5);  // elsewhere the guides are left alone
    f.rt->stepFrames(60);
    EXPECT_FLOAT_EQ(f.rt->find("conIndicator")->transform().localScale().x, 1);
  }
  Filling broken(6, false, true);
  EXPECT_TRUE(fillSand::isfilled) << "the start-up stops at the missing guide";
  EXPECT_TRUE(broken.rt->logContains("conIndicator"));
}

}  // namespace
}  // namespace mw::test
