// Timed routines: timing against game time and the time scale, starting by name,
// and when they stop.
#include "support.h"

namespace mw::test {
namespace {

// Shows when a wait ends: resumedAt holds the frame number in which the coroutine went on, and -1
// as long as it has not.
class Timer : public Behaviour {
  MW_CLASS(Timer)
 public:
  static void describe(ClassBuilder<Timer>&) {}
  long long resumedAt = -1;
  bool before = false;
  Routine waitFor(float s) {
    before = true;
    co_await wait(s);
    resumedAt = world().time().frameCount;
  }
  // Same shape as waitFor, but the wait is on real time, so the time scale must not stretch or
  // stop it.
  Routine waitRealFor(float s) {
    co_await waitReal(s);
    resumedAt = world().time().frameCount;
  }
};

struct TimingCase {
  const char* name;
  float timeScale;
  float seconds;
  float dt;
  long long frame;  // frame in which the routine goes on; -1: not within 200 frames
};

class RoutineTiming : public CoreTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(RoutineTiming, ResumesOnFirstFrameThatReachesTheWait) {
  const TimingCase& c = GetParam();
  w.setTimeScale(c.timeScale);
  auto* t = w.createObject("t")->addComponent<Timer>();
  t->startRoutine(t->waitFor(c.seconds), "waitFor");
  EXPECT_TRUE(t->before) << "a routine runs at once up to its first wait";
  EXPECT_EQ(t->resumedAt, -1);
  // Stops at the first frame that resumes the routine, so resumedAt and the frame count agree. A
  // case that expects -1 uses up all 200 steps.
  for (int i = 0; i < 200 && t->resumedAt < 0; ++i) w.step(c.dt);
  EXPECT_EQ(t->resumedAt, c.frame);
}

// The expected frame is the wait divided by the game time of a step, so 0.1 s at 0.02 s a step
// gives frame 5. At half speed a step is worth 0.01 s, which gives frame 10. A wait of zero still
// takes one frame, even while paused. In the last case a step of 1.0 s must count for less than
// half a second of game time, because a wait of 1 s is met in frame 3 and not before.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineTiming,
    ::testing::Values(TimingCase{"zero_next_frame", 1, 0, 0.02f, 1},
                      TimingCase{"zero_next_frame_while_paused", 0, 0, 0.02f, 1},
                      TimingCase{"zero_next_frame_long_frames", 1, 0, 0.25f, 1},
                      TimingCase{"tenth_at_fifty_fps", 1, 0.1f, 0.02f, 5},
                      TimingCase{"half_at_sixty_fps", 1, 0.5f, 1.0f / 60, 30},
                      TimingCase{"third_at_thirty_fps", 1, 0.3f, 1.0f / 30, 9},
                      TimingCase{"half_speed_takes_twice_the_frames", 0.5f, 0.1f, 0.02f, 10},
                      TimingCase{"paused_game_time_holds", 0, 0.1f, 0.02f, -1},
                      TimingCase{"longer_than_a_frame_cap", 1, 1, 1.0f, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The pass passes over frames in which no one is due: a wait begun while everyone else sleeps
// long must still be met on its own frame.
TEST_F(CoreTest, AWaitBegunWhileOthersSleepLongIsMetOnTime) {
  // Ten seconds at 0.02 s a step is about frame 500, far beyond the 29 frames run before the
  // routine is stopped.
  auto* sleeper = w.createObject("sleeper")->addComponent<Timer>();
  sleeper->startRoutine(sleeper->waitFor(10), "waitFor");
  for (int i = 0; i < 5; ++i) w.step(0.02f);
  auto* soon = w.createObject("soon")->addComponent<Timer>();
  soon->startRoutine(soon->waitFor(0.1f), "waitFor");  // frame 5: due at frame 10
  auto* real = w.createObject("real")->addComponent<Timer>();
  real->startRoutine(real->waitRealFor(0.04f), "waitRealFor");  // due at frame 7
  for (int i = 0; i < 4; ++i) w.step(0.02f);
  auto* next = w.createObject("next")->addComponent<Timer>();
  next->startRoutine(next->waitFor(0), "waitFor");  // frame 9: the next frame
  for (int i = 0; i < 20; ++i) w.step(0.02f);
  EXPECT_EQ(real->resumedAt, 7);
  EXPECT_EQ(next->resumedAt, 10);
  EXPECT_EQ(soon->resumedAt, 10);
  EXPECT_EQ(sleeper->resumedAt, -1);
  // Of the four routines just the sleeper is left; the finished ones no longer count.
  EXPECT_EQ(w.runningRoutines(), 1u);
  sleeper->stopAllRoutines();
  EXPECT_EQ(w.runningRoutines(), 0u);
  // 600 more steps are 12 s, well past the moment the sleeper would have been due, so a leftover
  // entry for it would show here.
  for (int i = 0; i < 600; ++i) w.step(0.02f);
  EXPECT_EQ(sleeper->resumedAt, -1) << "a stopped routine stays stopped";
}

// Frames 1 to 3 give 0.06 s and frames 4 to 53 give nothing. Frame 54 makes it 0.08 s, still
// short, and frame 55 reaches 0.1 s.
TEST_F(CoreTest, PauseHoldsGameTimeWaitsAndResumeCountsOnlyUnpausedTime) {
  auto* t = w.createObject("t")->addComponent<Timer>();
  t->startRoutine(t->waitFor(0.1f), "waitFor");
  run(3);  // 0.06 s of game time
  w.setTimeScale(0);
  run(50);
  EXPECT_EQ(t->resumedAt, -1);
  w.setTimeScale(1);
  run(1);
  EXPECT_EQ(t->resumedAt, -1);
  run(1);  // 0.1 s of game time reached
  EXPECT_EQ(t->resumedAt, 55);
}

// 0.1 s of real time at 0.02 s a frame is frame 5, although game time stands still throughout.
TEST_F(CoreTest, RealTimeWaitRunsWhilePaused) {
  w.setTimeScale(0);
  auto* t = w.createObject("t")->addComponent<Timer>();
  t->startRoutine(t->waitRealFor(0.1f), "waitRealFor");
  run(10);
  EXPECT_EQ(t->resumedAt, 5);
}

// Each routine counts once as it starts and once per frame after that: 2 at the start, then 2 more
// in each of 3 frames, which makes 8.
TEST_F(CoreTest, StartingByNameTwiceRunsTwoRoutines) {
  auto* o = objectWithProbe("p");
  probe(o).startRoutine("count");
  probe(o).startRoutine("count");
  EXPECT_EQ(probe(o).counter, 2);
  EXPECT_EQ(w.runningRoutines(), 2u);
  run(3);
  EXPECT_EQ(probe(o).counter, 8);
}

TEST_F(CoreTest, RoutineArgumentsByName) {
  auto* o = objectWithProbe("p");
  probe(o).startRoutine("flag", Arg{true});
  // Checked before a frame has run: the argument must arrive in the part of the routine that runs
  // at once.
  EXPECT_TRUE(probe(o).lastBool);
  probe(o).startRoutine("waitSeconds", Arg{0.04f});
  // The 0.04 s wait needs two frames of 0.02 s, so the first must not end it and the second must.
  run(1);
  EXPECT_EQ(countOf("p.flag"), 1u);
  EXPECT_EQ(countOf("p.waited"), 0u);
  run(1);
  EXPECT_EQ(countOf("p.waited"), 1u);
}

TEST_F(CoreTest, UnknownRoutineNameLogsAndStartsNothing) {
  auto* o = objectWithProbe("p");
  // A return of 0 means that nothing was started; the log line has to name both the class and the
  // routine that was asked for.
  EXPECT_EQ(probe(o).startRoutine("nope"), 0u);
  EXPECT_EQ(logLinesWith({"Probe", "nope"}).size(), 1u);
  EXPECT_EQ(w.runningRoutines(), 0u);
}

// The running step goes on to its wait; nothing after the wait runs.
class SelfHider : public Behaviour {
  MW_CLASS(SelfHider)
 public:
  static void describe(ClassBuilder<SelfHider>&) {}
  int stage = 0;
  Routine hide() {
    stage = 1;
    // Moves the deactivation into a resumed step, so the object goes inactive while the world is
    // in the middle of running this routine.
    co_await wait(0);
    gameObject().setActive(false);
    stage = 2;  // still runs
    co_await wait(0);
    stage = 3;  // never
  }
};

TEST_F(CoreTest, DeactivatingStopsRoutinesAtTheirNextWait) {
  auto* s = w.createObject("s")->addComponent<SelfHider>();
  s->startRoutine(s->hide(), "hide");
  auto* other = objectWithProbe("other");
  probe(other).startRoutine("count");
  run(1);
  EXPECT_EQ(s->stage, 2);
  other->setActive(false);
  // Checked without another frame: deactivating from outside drops the waiting routine at once,
  // and the one on the other object has already ended by itself.
  EXPECT_EQ(w.runningRoutines(), 0u);
  int counted = probe(other).counter;
  s->gameObject().setActive(true);
  other->setActive(true);
  run(3);
  EXPECT_EQ(s->stage, 2) << "a stopped routine does not come back with its object";
  EXPECT_EQ(probe(other).counter, counted);
}

// The child's own flag is never touched; being inactive through its parent is enough. The count of
// 1 comes from the start alone, so neither of the two frames resumed the routine.
TEST_F(CoreTest, DeactivatingAParentStopsRoutinesBelowIt) {
  auto* parent = w.createObject("parent");
  auto* child = objectWithProbe("child", parent);
  probe(child).startRoutine("count");
  parent->setActive(false);
  run(2);
  EXPECT_EQ(probe(child).counter, 1);
  EXPECT_EQ(w.runningRoutines(), 0u);
}

TEST_F(CoreTest, DestroyingStopsRoutinesAtTheEndOfTheFrame) {
  auto* o = objectWithProbe("p");
  probe(o).startRoutine("count");
  w.destroy(o);
  EXPECT_EQ(w.runningRoutines(), 1u) << "destroy waits for the end of the frame";
  run(1);
  EXPECT_EQ(w.runningRoutines(), 0u);
}

// The count is 1 at the start plus 3 frames. The missing p.update events show that the behaviour
// really was disabled during those frames.
TEST_F(CoreTest, DisablingTheBehaviourDoesNotStopItsRoutines) {
  auto* o = objectWithProbe("p");
  probe(o).startRoutine("count");
  probe(o).setEnabled(false);
  run(3);
  EXPECT_EQ(probe(o).counter, 4);
  EXPECT_EQ(countOf("p.update"), 0u);
}

TEST_F(CoreTest, StartingOnAnInactiveObjectLogsOneLineAndRunsNothing) {
  auto* o = objectWithProbe("p");
  o->setActive(false);
  // Taken after the deactivation, so the later size checks count just the lines the refused starts
  // add.
  std::size_t before = Log::recent().size();
  EXPECT_EQ(probe(o).startRoutine("count"), 0u);
  EXPECT_EQ(probe(o).counter, 0);
  EXPECT_EQ(Log::recent().size(), before + 1);
  EXPECT_EQ(logLinesWith({"count", "'p'", "inactive"}).size(), 1u);
  // By reference too.
  EXPECT_EQ(probe(o).startRoutine(probe(o).count(), "count"), 0u);
  // Calling count() only makes the coroutine; its body waits for startRoutine. A refused start
  // therefore leaves the counter at 0 here too.
  EXPECT_EQ(probe(o).counter, 0);
  EXPECT_EQ(Log::recent().size(), before + 2);
  o->setActive(true);
  // Refused starts are not queued: the object is active again and still nothing runs.
  run(2);
  EXPECT_EQ(probe(o).counter, 0);
}

// The two routines on a stop at their starting counts, 1 + 1 = 2, while b goes on to 1 + 2 = 3.
TEST_F(CoreTest, StopAllRoutinesOfOneBehaviourLeavesOthersRunning) {
  auto* a = objectWithProbe("a");
  auto* b = objectWithProbe("b");
  probe(a).startRoutine("count");
  probe(a).startRoutine("count");
  probe(b).startRoutine("count");
  probe(a).stopAllRoutines();
  run(2);
  EXPECT_EQ(probe(a).counter, 2);
  EXPECT_EQ(probe(b).counter, 3);
}

class Waiter : public Behaviour {
  MW_CLASS(Waiter)
 public:
  static void describe(ClassBuilder<Waiter>&) {}
  bool open = false;
  bool passed = false;
  // Holds a name but no object, so using it throws a missing reference that can name the field.
  Ref<GameObject> gate{"gate"};
  Routine untilOpen() {
    // The condition captures this and is called again on later frames, so it reads the current
    // value of open and needs the behaviour to be alive.
    co_await waitUntil([this] { return open; });
    passed = true;
  }
  Routine untilGate() {
    co_await waitUntil([this] { return gate->activeSelf(); });
    passed = true;
  }
};

TEST_F(CoreTest, WaitUntilChecksOncePerFrame) {
  auto* wt = w.createObject("w")->addComponent<Waiter>();
  wt->startRoutine(wt->untilOpen(), "untilOpen");
  run(5);
  EXPECT_FALSE(wt->passed);
  wt->open = true;
  // Setting the flag does not resume anything by itself; the condition is looked at again in the
  // next frame.
  EXPECT_FALSE(wt->passed);
  run(1);
  EXPECT_TRUE(wt->passed);
}

// The exception comes from the condition, not from the routine's own body. One log line after
// three frames shows that the routine ended at the first failure and was not tried again.
TEST_F(CoreTest, WaitUntilOnAMissingReferenceEndsTheRoutine) {
  auto* wt = w.createObject("w")->addComponent<Waiter>();
  wt->startRoutine(wt->untilGate(), "untilGate");
  run(3);
  EXPECT_FALSE(wt->passed);
  EXPECT_EQ(w.runningRoutines(), 0u);
  EXPECT_EQ(logLinesWith({"Waiter", "untilGate", "gate"}).size(), 1u);
}

TEST_F(CoreTest, RoutinesResumeInStartOrder) {
  auto* a = objectWithProbe("a");
  auto* b = objectWithProbe("b");
  // Without the per-frame events the two flag events are the last in the list, so they can be
  // checked by position.
  probe(a).recordFrames = probe(b).recordFrames = false;
  // b starts first although a was created first, which makes start order and scene order differ.
  probe(b).startRoutine("flag", Arg{true});
  probe(a).startRoutine("flag", Arg{true});
  run(1);
  EXPECT_EQ(events().back(), "a.flag");
  EXPECT_EQ(events()[events().size() - 2], "b.flag") << "start order, not scene order";
}

}  // namespace
}  // namespace mw::test
