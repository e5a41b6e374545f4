// Calls by name (messages, tween completion calls) and missing references.
#include "support.h"

namespace mw::test {
namespace {

// One object with two Probes, the second of them disabled, and a Quiet. Frame calls are not
// recorded and the creation calls are cleared, so the events left are those the messages cause.
class Messages : public CoreTest {
 protected:
  Messages() {
    target = w.createObject("t");
    first = target->addComponent<Probe>();
    second = target->addComponent<Probe>();
    target->addComponent<Quiet>();
    second->setEnabled(false);
    for (Probe* p : {first, second}) p->recordFrames = false;
    events().clear();
  }
  GameObject* target;
  Probe* first;
  Probe* second;
};

TEST_F(Messages, ReachEveryBehaviourThatDeclaresTheNameEnabledOrNot) {
  sendMessage(target, "ping");
  EXPECT_EQ(countOf("t.ping"), 2u);
  sendMessage(target, "hush");
  EXPECT_EQ(countOf("t.hush"), 1u);
}

TEST_F(Messages, WithAnArgument) {
  sendMessage(target, "setInt", Arg{7});
  EXPECT_EQ(first->lastInt, 7);
  EXPECT_EQ(second->lastInt, 7);
}

TEST_F(Messages, ARoutineNameStartsTheRoutine) {
  sendMessage(target, "count");
  // The routine runs up to its first wait inside sendMessage, so the counter moves without a
  // frame.
  EXPECT_EQ(first->counter, 1);
  EXPECT_EQ(second->counter, 1);
  EXPECT_EQ(w.runningRoutines(), 2u);
}

TEST_F(Messages, UnknownNamesInactiveAndMissingTargetsAreIgnoredSilently) {
  sendMessage(target, "nobodyHasThis");
  sendMessage(nullptr, "ping");
  target->setActive(false);
  // Cleared again, because deactivating the object may note events of its own.
  events().clear();
  sendMessage(target, "ping");
  sendMessage(target, "count");
  EXPECT_TRUE(events().empty());
  EXPECT_TRUE(Log::recent().empty());
  EXPECT_EQ(w.runningRoutines(), 0u);
}

TEST_F(Messages, TweenCompletionCallUsesTheSameDelivery) {
  GameObject* mover = w.createObject("mover");
  startTween(*mover, moveTo(vec3(1, 0, 0)).time(0.1f).onComplete(target, "ping"));
  startTween(*mover, moveTo(vec3(1, 0, 0)).time(0.1f).onComplete(target, "count"));
  startTween(*mover, moveTo(vec3(1, 0, 0)).time(0.1f).onComplete(target, "noSuchMethod"));
  // The tweens last 0.1 s and a frame is 0.02 s: four frames reach 0.08 s, and the fifth completes
  // them.
  run(4);
  EXPECT_EQ(countOf("t.ping"), 0u);
  run(1);
  EXPECT_EQ(countOf("t.ping"), 2u);
  EXPECT_EQ(first->counter, 1) << "the routine was started";
  EXPECT_TRUE(Log::recent().empty()) << "no receiver: ignored without a log line";
}

TEST_F(Messages, CompletionCallWithoutATargetGoesToTheTweenedObject) {
  startTween(*target, scaleTo(vec3(2)).time(0).onComplete(nullptr, "ping"));
  // A tween of zero length still needs a frame to complete. The null target then stands for the
  // tweened object, where both Probes answer.
  run(1);
  EXPECT_EQ(countOf("t.ping"), 2u);
}

TEST_F(CoreTest, MissingReferenceLogsOneLineAndSkipsTheRestOfTheCall) {
  GameObject* o = objectWithProbe("holder");
  Probe& p = probe(o);
  // Called directly, the method lets the exception through. Through sendMessage the same failure
  // is caught and becomes one log line.
  EXPECT_THROW(p.useTarget(), MissingReference) << "outside the engine the caller sees it";
  EXPECT_EQ(p.counter, 1);
  p.counter = 0;
  Log::clear();
  sendMessage(o, "useTarget");
  EXPECT_EQ(p.counter, 1) << "the rest of the call is skipped";
  // The line names class, method and field, and the check below adds the object, so the empty
  // reference can be found from the log alone.
  auto lines = logLinesWith({"Probe", "useTarget", "target"});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Log::recent().size(), 1u);
  EXPECT_NE(lines[0].find("holder"), std::string::npos) << lines[0];
  // Set, then destroyed: empty again.
  GameObject* t = w.createObject("gate");
  p.target = t;
  sendMessage(o, "useTarget");
  // With the target set the whole call runs and counts twice, before and after using it: 1 + 2 =
  // 3. Once the target is destroyed just the first count happens, giving 4.
  EXPECT_EQ(p.counter, 3);
  w.destroy(t);
  run(1);
  sendMessage(o, "useTarget");
  EXPECT_EQ(p.counter, 4);
  EXPECT_EQ(logLinesWith({"Probe", "useTarget", "target"}).size(), 2u);
}

// Leaves its door reference empty, so each use of it throws. The counters around those uses show
// how far a call came.
class Clumsy : public Behaviour {
  MW_CLASS(Clumsy)
 public:
  static void describe(ClassBuilder<Clumsy>& c) { c.field("door", &Clumsy::door); }
  Ref<GameObject> door;
  int before = 0, after = 0, routineSteps = 0;
  void update() override {
    ++before;
    door->setActive(false);
    ++after;
  }
  Routine opener() {
    ++routineSteps;
    co_await wait(0);
    ++routineSteps;
    door->setActive(true);
    ++routineSteps;  // never
    co_await wait(0);
    ++routineSteps;
  }
};

TEST_F(CoreTest, MissingReferenceInAFrameCallRunsAgainNextFrameAndARoutineEnds) {
  ClassRegistry::instance().add<Clumsy>();
  GameObject* o = w.createObject("clumsy");
  auto* c = o->addComponent<Clumsy>();
  c->startRoutine(c->opener(), "opener");
  run(3);
  // A failed update is tried again in the next frame, so three frames give three starts and three
  // log lines. The routine fails once, after its second step, and is not resumed.
  EXPECT_EQ(c->before, 3);
  EXPECT_EQ(c->after, 0);
  EXPECT_EQ(c->routineSteps, 2);
  EXPECT_EQ(w.runningRoutines(), 0u);
  EXPECT_EQ(logLinesWith({"Clumsy", "update", "door"}).size(), 3u);
  EXPECT_EQ(logLinesWith({"Clumsy", "opener", "door"}).size(), 1u);
}

TEST_F(CoreTest, AssigningAReferenceKeepsTheFieldName) {
  GameObject* o = objectWithProbe("holder");
  Ref<GameObject> elsewhere("elsewhere");
  // Assignment takes over what is referred to but not the name, so a later error still names the
  // field in the holder.
  probe(o).target = elsewhere;
  EXPECT_EQ(probe(o).target.field(), "target");
  Ref<GameObject> named(w.find("nothing"), "nothing");
  try {
    named->setActive(true);
    // Reached just when the empty reference did not throw.
    FAIL();
  } catch (const MissingReference& e) {
    EXPECT_EQ(e.field(), "nothing");
  }
}

}  // namespace
}  // namespace mw::test
