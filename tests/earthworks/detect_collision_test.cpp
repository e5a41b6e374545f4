// The pouring emitter: loading stages on "rod", unloading on "plotMud", the plot's end, the
// two concrete pours, and level 3's progress and stream colour.
#include <gtest/gtest.h>

#include "engine/fx/particle_system.h"
#include "engine/packages/car/vehicle_follow_camera.h"
#include "engine/physics/physics.h"
#include "levelflow/TimeController.h"
#include "pour_site.h"

namespace mw::test {
namespace {

// Compares axis by axis, so a failure names the component that is off. The tolerance bounds each
// axis separately, not the distance between the two vectors.
void expectNear(vec3 a, vec3 b, float tolerance, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST(DetectCollision, InLevel3ProgressIsPercetRoundedDownEveryFrame) {
  PourSite site(3);
  site.pour->percet = 41.97f;
  site.rt->step();
  EXPECT_EQ(TimeController::Percentage, 41);
  // Loading hits and a flat heap leave it alone: the card shows the unloading throughout.
  site.hit("Bed");
  EXPECT_EQ(TimeController::Percentage, 41);
  // Zero width makes the heap count as flat. On this level the hit on the ground then clears only
  // the load flag.
  site.setScale("Heap", {0, 1, 1});
  site.hit("Ground");
  EXPECT_EQ(TimeController::Percentage, 41);
  EXPECT_FALSE(fillSand::isfilled);
  site.setScale("Heap", {1, 1, 1});

  // Slightly above 100, so that rounding down still lands on 100. The waits of 2.9 s and 0.2 s
  // bracket the 3 s delay of the success dialog: absent at 2.9 s, present at 3.1 s.
  site.pour->percet = 100.01f;
  site.seconds(2.9f);
  EXPECT_EQ(TimeController::Percentage, 100);
  EXPECT_FALSE(site.at("Success").activeSelf());
  site.seconds(0.2f);
  EXPECT_TRUE(site.at("Success").activeSelf()) << "3 s after progress reached 100";
  EXPECT_TRUE(site.pour->isDone);
}

// If percet were copied here as on level 3, the step after the hit would replace 25 with 41.
TEST(DetectCollision, ElsewhereTheHitsSetTheProgress) {
  PourSite site(6);
  site.pour->percet = 41.97f;
  site.hit("Bed");
  site.rt->step();
  EXPECT_EQ(TimeController::Percentage, 25);
}

// The heap's height picks the stage, and the stage picks the tween's target, its speed and the
// progress. A new site for each row keeps one tween from running into the next.
TEST(DetectCollision, RodHitsGrowTheHeapTowardTheStageTarget) {
  struct Row {
    vec3 start;
    int stage;
    vec3 target;
    // Scale units a second, measured along the straight line between the two scale vectors rather
    // than per axis.
    float speed;
    int progress;
  };
  // Each start has the height at which the previous stage ended. In the last row the height is
  // already 12, so only x and z still move, over about 2.07 units, which takes about 1.03 s at
  // speed 2.
  const Row rows[] = {
      {{1, 1, 1}, 0, {1.7f, 6.9f, 0.9f}, 1, 25},
      {{1, 6.9f, 1}, 1, {2.3f, 9.3f, 1.2f}, 1, 50},
      {{1, 9.3f, 1}, 2, {3, 12, 1.52f}, 2, 75},
      {{1, 12, 1}, 3, {3, 12, 1.52f}, 2, 75},  // the full heap repeats the stage-2 tween
  };
  for (const Row& row : rows) {
    const std::string what = "stage " + std::to_string(row.stage);
    PourSite site(6);
    site.setScale("Heap", row.start);
    // The stage counter follows the heap's scale in the frame update, so a frame has to pass
    // between setting the scale and the hit that uses the counter.
    site.rt->step();
    // A wrong stage would make the target and duration below meaningless, so the test ends here
    // instead of reporting follow-on failures.
    ASSERT_EQ(site.pour->fillCounter, row.stage) << what;
    site.hit("Bed");
    EXPECT_EQ(TimeController::Percentage, row.progress) << what;
    // Linear at the stage's speed: half the way in half the time.
    const float duration = glm::length(row.target - row.start) / row.speed;
    // For stage 0 the way is (0.7, 5.9, -0.1), about 5.94 long, so at speed 1 the check comes
    // after about 2.97 s and expects roughly (1.35, 3.95, 0.95).
    site.seconds(duration / 2);
    expectNear(site.scale("Heap"), glm::mix(row.start, row.target, 0.5f), 0.03f, what);
  }
}

// The stage checks do not exclude one another: at height 9.3 the heap has passed stages 1 and 2,
// so two frames give two lines for each and none for stage 3.
TEST(DetectCollision, EveryStageTheHeapPassedLogsInEveryFrame) {
  PourSite site(6);
  site.setScale("Heap", {1, 9.3f, 1});
  site.rt->stepFrames(2);
  EXPECT_EQ(site.rt->logCount("its working....1"), 2u);
  EXPECT_EQ(site.rt->logCount("its working....2"), 2u);
  EXPECT_EQ(site.rt->logCount("its working....3"), 0u);
}

// Height 12 alone completes the loading; no hit is needed. One frame later the excavator and its
// controls are off, the dumper is on, the destination objects are exchanged and the camera follows
// the dumper.
TEST(DetectCollision, AFullHeapHandsTheDumperOver) {
  PourSite site(3);
  site.setScale("Heap", {3, 12, 1.52f});
  site.rt->step();
  EXPECT_EQ(site.pour->fillCounter, 3);
  EXPECT_FALSE(site.at("Joy1").activeSelf());
  EXPECT_FALSE(site.at("Joy2").activeSelf());
  EXPECT_TRUE(site.at("Excavator").getComponent<Rigidbody>()->isKinematic());
  EXPECT_FALSE(site.at("Excavator").activeSelf());
  EXPECT_FALSE(site.at("Dummy").activeSelf());
  EXPECT_TRUE(site.at("Dumper").activeSelf());
  EXPECT_FALSE(site.at("Destination").activeSelf());
  EXPECT_TRUE(site.at("FinalDes").activeSelf());
  EXPECT_FALSE(site.at("Indicator").activeSelf());
  auto* follow = site.at("Main Camera").getComponent<VehicleFollowCamera>();
  // The camera holds the followed object and its body in separate fields, and both have to change.
  // Updating one alone would leave it tied to two different vehicles.
  EXPECT_EQ(follow->target.get(), &site.at("Dumper"));
  EXPECT_EQ(follow->targetRigidbody.get(), site.at("Dumper").getComponent<Rigidbody>());
}

// The comparison with zero is exact: a width of 1e-7 looks flat but must keep the progress. Level
// 6 is used because level 3 leaves the progress alone on such a hit.
TEST(DetectCollision, AHitElsewhereResetsProgressOnlyWhenAHeapIsExactlyFlat) {
  struct Row {
    const char* heap;
    float width;
    bool resets;
  };
  const Row rows[] = {{"Heap", 0, true}, {"Heap", 1e-7f, false}, {"Concrete", 0, true}, {"Concrete", 1e-7f, false}};
  for (const Row& row : rows) {
    const std::string what = std::string(row.heap) + " width " + std::to_string(row.width);
    PourSite site(6);
    site.setScale(row.heap, {row.width, 1, 1});
    // Progress and flag start at values a reset would change, so a hit that does nothing can be
    // told from one that resets.
    TimeController::Percentage = 40;
    fillSand::isfilled = true;
    site.hit("Ground");
    EXPECT_EQ(TimeController::Percentage, row.resets ? 0 : 40) << what;
    EXPECT_EQ(fillSand::isfilled, !row.resets) << what;
  }
}

// One hit adds 0.036 to percet and 0.2 to the heap's height, and takes 0.00105 and 0.004 off the
// load's x and y. Width, height and progress each have their own limit, which the three parts
// below reach in turn.
TEST(DetectCollision, PlotMudHitsMoveTheLoadOntoTheHeapUntilItIsWide) {
  PourSite site(3);
  TimeController::isDroping = true;
  site.hit("PlotHeap");
  EXPECT_EQ(site.rt->logCount("its working...."), 1u);
  EXPECT_NEAR(site.pour->percet, 0.036f, 1e-6f);
  expectNear(site.scale("PlotHeap/Heap"), {0.101f, 1.2f, 0.101f}, 1e-5f, "heap");
  expectNear(site.scale("Load"), {1 - 0.00105f, 4 - 0.004f, 1}, 1e-5f, "load");
  EXPECT_TRUE(site.at("PlotHeap/Marker").activeSelf());

  // At 0.7 the heap is too wide to take more load, but its height is still under 80. The first hit
  // lifts it from 79.9 to 80.1, and the next finds it past the limit and leaves it there.
  site.setScale("PlotHeap/Heap", {0.7f, 79.9f, 0.7f});
  site.hit("PlotHeap");
  EXPECT_NEAR(site.pour->percet, 0.036f, 1e-6f) << "a wide heap adds nothing";
  EXPECT_FALSE(site.at("PlotHeap/Marker").activeSelf());
  expectNear(site.scale("PlotHeap/Heap"), {0.7f, 80.1f, 0.7f}, 1e-4f, "still rises to 80");
  expectNear(site.scale("Load"), {1 - 0.00105f, 4 - 0.004f, 1}, 1e-5f, "load kept");
  site.hit("PlotHeap");
  EXPECT_NEAR(site.scale("PlotHeap/Heap").y, 80.1f, 1e-4f) << "no higher than 80";

  // The heap is narrow and low again, so only the full progress can hold percet back.
  site.setScale("PlotHeap/Heap", {0.1f, 1, 0.1f});
  TimeController::Percentage = 100;
  site.hit("PlotHeap");
  EXPECT_NEAR(site.pour->percet, 0.036f, 1e-6f) << "nothing once progress is full";
}

// Level 3 hides the stream by making its start colour fully transparent; the emitter itself stays
// on. The colour comes back only when a hit on the heap coincides with a tipped dumper, so the
// heap is hit once without the flag and once with it.
TEST(DetectCollision, InLevel3TheStreamHidesOffThePlotUntilItPoursOnAHeapAgain) {
  const vec4 original{0.5f, 0.3f, 0.1f, 1};
  for (int level : {3, 6}) {
    PourSite site(level);
    auto* particles = site.at("Pour").getComponent<ParticleSystem>();
    site.hit("Ground");
    EXPECT_EQ(particles->startColor, level == 3 ? vec4(0) : original) << level;
    if (level != 3) continue;
    site.hit("PlotHeap");
    EXPECT_EQ(particles->startColor, vec4(0)) << "the dumper is not tipped";
    TimeController::isDroping = true;
    site.hit("PlotHeap");
    EXPECT_EQ(particles->startColor, original);
  }
}

// The hit clears the pouring flag and starts a 5 s closing turn of the dumper's parts. The emitter
// goes off one frame later, which is why it is checked on both sides of the step.
TEST(DetectCollision, ThePlotsEndSwitchesThePourOffAndClosesTheDumper) {
  PourSite site(3);
  TimeController::isDroping = true;
  site.hit("PlotEnd");
  EXPECT_TRUE(site.at("Pour").activeSelf()) << "from the next frame";
  site.rt->step();
  EXPECT_FALSE(site.at("Pour").activeSelf());
  EXPECT_FALSE(TimeController::isDroping);
  site.seconds(2.5f);
  // Euler angles are read back in 0 to 360, so 320 stands for -40 degrees, half of a turn from -80
  // to 0.
  EXPECT_NEAR(site.at("Door").transform().localEulerAngles().x, 320, 2) << "half-way at half time";
  site.seconds(2.6f);
  for (const char* part : {"Door", "Back"}) {
    vec3 e = site.at(part).transform().localEulerAngles();
    // Maps the angle to -180 to 180 before comparing, since a closed part may read 359.995: adding
    // 180, taking the remainder by 360 and subtracting 180 gives -0.005.
    EXPECT_NEAR(std::fmod(e.x + 180, 360) - 180, 0, 0.01f) << part;
  }
}

// Each hit adds 50, and each pair of hits finishes one pour 3 s later. The first pour retags the
// mixer from "mixer" to "mixer2"; the second, told apart by that tag, brings up the success
// dialog. The sum runs on past 100, to 200.
TEST(DetectCollision, MixerHitsPourTwoHalvesAndEachSecondHalfCompletes) {
  PourSite site(6);
  site.hit("Mixer");
  EXPECT_EQ(TimeController::Percentage, 50);
  EXPECT_FALSE(site.at("Con").getComponent<MeshCollider>()->enabled());
  EXPECT_FALSE(site.at("Con/Surface").activeSelf());
  EXPECT_EQ(site.pour->mixer.get(), &site.at("Mixer"));
  EXPECT_TRUE(site.rt->logged("its working...."));
  site.hit("Mixer");
  EXPECT_EQ(TimeController::Percentage, 100) << "every hit counts";

  site.seconds(2.9f);
  EXPECT_EQ(site.at("Mixer").tag, "mixer");
  site.seconds(0.2f);
  EXPECT_EQ(site.at("Mixer").tag, "mixer2");
  // Taken once the first pour has ended, so the last check measures only what the second one adds.
  const float halfHeight = site.scale("Concrete").y;

  site.hit("Mixer");
  site.hit("Mixer");
  EXPECT_EQ(TimeController::Percentage, 200);
  site.seconds(2.9f);
  EXPECT_FALSE(site.at("Success").activeSelf());
  site.seconds(0.2f);
  EXPECT_TRUE(site.at("Success").activeSelf());
  EXPECT_GT(site.scale("Concrete").y, halfHeight) << "rises toward its full-pour scale";
}

TEST(DetectCollision, PourOnTheWrongMaterialOnlyTouchesItsOwnSide) {
  // tag 1 pours the sand side; tag 0 neither
  for (int tag : {0, 1}) {
    std::string scene = kPourSite;
    // The 8 characters replaced are the whole text "tag": 2. It must occur in the scene in exactly
    // this spelling, and only its first occurrence changes.
    scene.replace(scene.find("\"tag\": 2"), 8, "\"tag\": " + std::to_string(tag));
    PourSite site(6, scene);
    site.hit("Mixer");
    EXPECT_TRUE(site.at("Con").getComponent<MeshCollider>()->enabled()) << tag;
    EXPECT_TRUE(site.at("Con/Surface").activeSelf()) << tag;
    if (tag == 1) {
      EXPECT_TRUE(site.rt->logContains("'sand'")) << "no sand object: the step stops, logged";
    }
  }
}

}  // namespace
}  // namespace mw::test
