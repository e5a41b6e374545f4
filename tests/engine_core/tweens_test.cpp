// Tweens: durations and speeds, eases, ping-pong, holding while inactive, completion.
#include "support.h"

namespace mw::test {
namespace {

// The same length as the default frame of run(), so delays can be written in whole frames.
constexpr float kDt = 0.02f;

// Puts one object with a probe into the fresh world. The probe serves as the receiver of \"ping\",
// which is how the tests count completions.
class Tweens : public CoreTest {
 protected:
  Tweens() {
    o = w.createObject("o");
    // Without this the probe would note several calls in every frame; the clear after it drops
    // what attaching the probe noted.
    o->addComponent<Probe>()->recordFrames = false;
    events().clear();
  }
  vec3 pos() const { return o->transform().localPosition(); }
  GameObject* o;
};

// 0.1 s is five frames of 0.02 s, so x grows by 2 a frame: 2 after one, 8 after four. The end is
// compared exactly, because the last frame must put the object on the target itself and not on a
// rounded value near it.
TEST_F(Tweens, LinearMoveReachesTheTargetAfterItsDurationAndCompletesOnce) {
  startTween(*o, moveTo(vec3(10, 0, 0)).time(0.1f).easing(Ease::Linear).inLocalSpace().onComplete(o, "ping"));
  run(1);
  EXPECT_NEAR(pos().x, 2, 1e-4);
  run(3);
  EXPECT_NEAR(pos().x, 8, 1e-4);
  EXPECT_EQ(countOf("o.ping"), 0u);
  run(1);
  EXPECT_EQ(pos(), vec3(10, 0, 0));
  EXPECT_EQ(countOf("o.ping"), 1u);
  run(5);
  EXPECT_EQ(countOf("o.ping"), 1u);
  // A finished tween is removed, not kept idle.
  EXPECT_EQ(w.runningTweens(), 0u);
}

// 0.16 s is eight frames. Cubic in-out is 4t³ in the first half, so t = 0.25 gives 0.0625; the
// second half mirrors it, and t = 0.75 gives 1 - 0.0625 = 0.9375.
TEST_F(Tweens, DefaultEaseIsCubicInOut) {
  startTween(*o, moveTo(vec3(1, 0, 0)).time(0.16f));
  run(2);  // a quarter of the way in time
  EXPECT_NEAR(pos().x, 0.0625f, 1e-4);
  run(2);
  EXPECT_NEAR(pos().x, 0.5f, 1e-4);
  run(2);
  EXPECT_NEAR(pos().x, 0.9375f, 1e-4);
}

struct SpeedCase {
  const char* name;
  TweenSpec spec;
  vec3 start;
  int framesToFinish;  // at 0.02 s per frame; 0: in the frame it starts
  vec3 end;
};

class TweenSpeed : public Tweens, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(TweenSpeed, DurationIsDistanceOverSpeed) {
  const SpeedCase& c = GetParam();
  GameObject& t = *o;
  t.transform().setLocalPosition(c.start);
  // Position and scale both get the start value, since a case may tween either of them.
  t.transform().setLocalScale(c.start);
  // The parameter is const, so the remaining options are added to a copy.
  TweenSpec spec = c.spec;
  startTween(t, spec.easing(Ease::Linear).inLocalSpace().onComplete(o, "ping"));
  if (c.framesToFinish == 0) {
    run(1);
    EXPECT_EQ(countOf("o.ping"), 1u) << "a zero distance completes at once";
  } else {
    // Looking one frame before the end and again at the end pins the duration to an exact frame:
    // 30 frames for 0.6 s means nothing at 29 and one call at 30.
    run(c.framesToFinish - 1);
    EXPECT_EQ(countOf("o.ping"), 0u);
    run(1);
    EXPECT_EQ(countOf("o.ping"), 1u);
  }
  vec3 got = c.spec.property == TweenSpec::Property::Scale ? t.transform().localScale() : pos();
  EXPECT_NEAR(got.x, c.end.x, 1e-4);
  EXPECT_NEAR(got.y, c.end.y, 1e-4);
  EXPECT_NEAR(got.z, c.end.z, 1e-4);
}

// Zero distance gives 0 / 5 = 0 s, and zero duration is asked for directly. Both finish in their
// first frame, and the second must still write its target.
INSTANTIATE_TEST_SUITE_P(
    Speeds, TweenSpeed,
    ::testing::Values(
        // 3 units at 5/s: 0.6 s.
        SpeedCase{"move", moveTo(vec3(3, 0, 0)).atSpeed(5), vec3(0), 30, vec3(3, 0, 0)},
        // Scale distance is that of the 3-vectors: |(3,4,0) - (0,0,0)| = 5 at 10/s: 0.5 s.
        SpeedCase{"scale_vector_distance", scaleTo(vec3(3, 4, 0)).atSpeed(10), vec3(0), 25, vec3(3, 4, 0)},
        // Only y counts and only y is written: 2 units at 2/s, x and z stay.
        SpeedCase{"single_axis", moveAxisTo(1, 3).atSpeed(2), vec3(7, 1, -2), 50, vec3(7, 3, -2)},
        SpeedCase{"zero_distance", moveTo(vec3(1, 2, 3)).atSpeed(5), vec3(1, 2, 3), 0, vec3(1, 2, 3)},
        SpeedCase{"zero_duration", moveTo(vec3(4, 0, 0)).time(0), vec3(0), 0, vec3(4, 0, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

// One leg is five frames: x goes 1 to 2, then back to 1, and three frames into the next leg it is
// 1 + 3 × 0.2 = 1.6. Ten more rounds bring no completion call and the tween stays registered.
TEST_F(Tweens, PingPongGoesThereAndBackAndNeverCompletes) {
  startTween(*o, scaleTo(vec3(2, 1, 1)).time(0.1f).easing(Ease::Linear).looping(Loop::PingPong).onComplete(o, "ping"));
  run(5);
  EXPECT_NEAR(o->transform().localScale().x, 2, 1e-4);
  run(5);
  EXPECT_NEAR(o->transform().localScale().x, 1, 1e-4);
  run(3);
  EXPECT_NEAR(o->transform().localScale().x, 1.6f, 1e-4);
  run(100);
  EXPECT_EQ(countOf("o.ping"), 0u);
  EXPECT_EQ(w.runningTweens(), 1u);
}

// The distance is |5 - 5| = 0, so a leg lasts 0 s. Dividing the elapsed time by that would give
// infinity or NaN, which the exact comparison would catch.
TEST_F(Tweens, PingPongOfLengthZeroHoldsStill) {
  o->transform().setLocalPosition(vec3(0, 5, 0));
  startTween(*o, moveAxisTo(1, 5).atSpeed(5).looping(Loop::PingPong).inLocalSpace());
  run(10);
  EXPECT_EQ(pos(), vec3(0, 5, 0));
}

// Two of five frames are done when the object is hidden, so x stays at 4 through the next 100.
// Activation goes on from there: 8 after two more frames, complete on the fifth.
TEST_F(Tweens, InactiveObjectHoldsItsTweenAndResumesWhenActivated) {
  startTween(*o, moveTo(vec3(10, 0, 0)).time(0.1f).easing(Ease::Linear).onComplete(o, "ping"));
  run(2);
  o->setActive(false);
  run(100);
  EXPECT_NEAR(pos().x, 4, 1e-4);
  EXPECT_EQ(countOf("o.ping"), 0u);
  EXPECT_TRUE(w.hasTweens(*o));
  o->setActive(true);
  run(2);
  EXPECT_NEAR(pos().x, 8, 1e-4);
  run(1);
  EXPECT_EQ(countOf("o.ping"), 1u);
}

// However the object goes (its own destroy, its parent's, a scene unload), its tween goes
// with it, before the object is freed.
TEST_F(Tweens, DestroyedObjectDropsItsTweenQuietly) {
  const std::function<void(World&, GameObject&)> ways[] = {
      [](World& world, GameObject& child) { world.destroy(&child); },
      [](World& world, GameObject& child) { world.destroy(child.parent()); },
      [](World& world, GameObject&) { world.unloadScene(); },
  };
  // Each round builds a new parent and child, and the child's tween is dropped before its first
  // frame. A tween on o runs beside it and ends normally within the ten frames. The unload comes
  // last, so no later round needs o.
  for (const auto& destroy : ways) {
    GameObject* parent = w.createObject("parent");
    GameObject* child = w.createObject("child", parent);
    startTween(*child, moveTo(vec3(10, 0, 0)).time(0.1f).onComplete(nullptr, "ping"));
    startTween(*o, moveTo(vec3(10, 0, 0)).time(0.1f));
    destroy(w, *child);
    run(10);
    EXPECT_EQ(w.runningTweens(), 0u);
    EXPECT_TRUE(Log::recent().empty());
  }
}

class Hider : public Behaviour {
  MW_CLASS(Hider)
 public:
  static void describe(ClassBuilder<Hider>& c) { c.method("hide", &Hider::hide); }
  // Must be set before hide is called, which uses it unchecked.
  GameObject* other = nullptr;
  void hide() { other->setActive(false); }
};

// The pass asks again after a call that changed what is active: a tween finishing earlier in
// the pass that hides a later tween's object holds that tween at once.
TEST_F(Tweens, CompletionThatHidesALaterTweenedObjectHoldsItsTweenInThatPass) {
  ClassRegistry::instance().add<Hider>();
  GameObject* later = w.createObject("later");
  o->addComponent<Hider>()->other = later;
  // The delay is 0.059 s, so it has run out in the third frame, at 0.06 s; the missing millisecond
  // keeps rounding from pushing it into the fourth. This tween is started first so that the pass
  // reaches it before the other one.
  startTween(*o, moveTo(vec3(1, 0, 0)).time(0).after(3 * kDt - 0.001f).onComplete(o, "hide"));
  startTween(*later, moveTo(vec3(10, 0, 0)).time(1).easing(Ease::Linear));
  run(2);
  const float before = later->transform().localPosition().x;
  EXPECT_GT(before, 0);
  run(1);
  EXPECT_FALSE(later->activeSelf());
  // The later tween moves 0.2 a frame and stands at about 0.4. Had it been applied once more after
  // the hide, x would be about 0.6.
  EXPECT_EQ(later->transform().localPosition().x, before);
}

// The two moves pull in opposite directions from the same start; they are applied in starting
// order, so the second one's -10 remains. The scale is a separate property and is not disturbed.
TEST_F(Tweens, SeveralTweensOfOneObjectRunSideBySideAndTheLastAppliedWins) {
  startTween(*o, moveTo(vec3(10, 0, 0)).time(0.1f).easing(Ease::Linear));
  startTween(*o, moveTo(vec3(-10, 0, 0)).time(0.1f).easing(Ease::Linear));
  startTween(*o, scaleTo(vec3(3)).time(0.1f).easing(Ease::Linear));
  run(5);
  EXPECT_NEAR(pos().x, -10, 1e-4);
  EXPECT_NEAR(o->transform().localScale().y, 3, 1e-4);
}

TEST_F(Tweens, RotationGoesTheShortWayPerAxis) {
  // From 0 to -32 about x: through 344, not through 180.
  startTween(*o, rotateTo(vec3(-32, 0, 0)).time(0.1f).easing(Ease::Linear).inLocalSpace());
  // -32 over five frames is -6.4 a frame, read back as 353.6; the full -32 reads as 328.
  run(1);
  EXPECT_NEAR(o->transform().localEulerAngles().x, 360 - 6.4f, 1e-2);
  run(4);
  EXPECT_NEAR(o->transform().localEulerAngles().x, 328, 1e-2);
}

TEST_F(Tweens, WaitsInGameTime) {
  startTween(*o, moveTo(vec3(10, 0, 0)).time(0.1f).easing(Ease::Linear));
  // At scale 0 the 20 frames add no game time, though they would be enough to finish this tween
  // four times over.
  w.setTimeScale(0);
  run(20);
  EXPECT_EQ(pos().x, 0);
  w.setTimeScale(1);
  run(5);
  EXPECT_EQ(pos().x, 10);
}

// A routine that hides a piece 0.25 s after starting its 0.3 s move: the move never
// completes, whatever the frame length.
class Placer : public Behaviour {
  MW_CLASS(Placer)
 public:
  static void describe(ClassBuilder<Placer>&) {}
  GameObject* piece = nullptr;
  // Starts the move and then waits 0.25 s, so the hide is due 0.05 s before the move would end.
  // The piece must be set beforehand.
  Routine place() {
    startTween(*piece, moveTo(vec3(0, 0, 5)).time(0.3f).easing(Ease::Linear).onComplete(piece, "ping"));
    co_await wait(0.25f);
    piece->setActive(false);
  }
};

class HideBeatsTween : public Tweens, public ::testing::WithParamInterface<float> {};

TEST_P(HideBeatsTween, AtAnyFrameLength) {
  auto* placer = w.createObject("placer")->addComponent<Placer>();
  placer->piece = o;
  run(1, GetParam());
  placer->startRoutine(placer->place(), "place");
  // The cast cuts the frame count down, and the two extra frames make sure a full second passes
  // even so.
  run(static_cast<int>(1 / GetParam()) + 2, GetParam());  // a second
  EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(countOf("o.ping"), 0u);
  EXPECT_LT(pos().z, 5);
}

// At 0.05 s and below the hide falls in an earlier frame than the end of the move. At 0.1, 0.2 and
// 0.3 s both fall due in the same frame, and there the hide still has to win.
INSTANTIATE_TEST_SUITE_P(FrameLengths, HideBeatsTween, ::testing::Values(1.0f / 120, 1.0f / 60, 0.05f, 0.1f, 0.2f, 0.3f));

}  // namespace
}  // namespace mw::test
