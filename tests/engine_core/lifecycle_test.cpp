// Lifecycle calls, the frame order, destruction and finding objects.
#include "support.h"

namespace mw::test {
namespace {

using ::testing::ElementsAre;

// Drops the events that end in the suffix and keeps the rest in order. The length test comes first
// because the subtraction would wrap around for an event shorter than the suffix.
std::vector<std::string> without(const std::vector<std::string>& in, const std::string& suffix) {
  std::vector<std::string> out;
  for (auto& e : in)
    if (e.size() < suffix.size() || e.compare(e.size() - suffix.size(), suffix.size(), suffix) != 0) out.push_back(e);
  return out;
}

TEST_F(CoreTest, LoadedSceneMakesEveryCreationCallBeforeAnyFrameCall) {
  w.beginLoad();
  GameObject* a = objectWithProbe("a");
  objectWithProbe("b", a);
  objectWithProbe("c");
  EXPECT_TRUE(events().empty()) << "load calls wait until the fields are filled";
  w.endLoad();
  run(1);
  // The frame also notes late, GUI and fixed calls. They are filtered out so that the list shows
  // only the creation calls and the first updates.
  auto seen = without(without(without(events(), ".late"), ".gui"), ".fixed");
  // Awake and enable come in pairs, one behaviour after another and parent before child. Every
  // start then comes before the first update.
  EXPECT_THAT(seen, ElementsAre("a.awake", "a.enable", "b.awake", "b.enable", "c.awake", "c.enable", "a.start",
                                "b.start", "c.start", "a.update", "b.update", "c.update"));
}

TEST_F(CoreTest, CreationCallWaitsUntilTheBehaviourIsFirstEnabled) {
  w.beginLoad();
  GameObject* o = objectWithProbe("p");
  probe(o).setEnabled(false);
  w.endLoad();
  EXPECT_EQ(countOf("p.awake"), 1u) << "the load call is made for a disabled behaviour too";
  run(3);
  EXPECT_EQ(countOf("p.start"), 0u);
  EXPECT_EQ(countOf("p.update"), 0u);
  // The enable call is made inside setEnabled, before any frame runs. The start call waits for the
  // next frame and comes with that frame's update.
  probe(o).setEnabled(true);
  EXPECT_EQ(countOf("p.enable"), 1u);
  run(1);
  EXPECT_EQ(countOf("p.start"), 1u);
  EXPECT_EQ(countOf("p.update"), 1u);
  // Switching off and on again must not bring back the calls that are made once.
  probe(o).setEnabled(false);
  probe(o).setEnabled(true);
  run(1);
  EXPECT_EQ(countOf("p.start"), 1u) << "the creation call is made once";
  EXPECT_EQ(countOf("p.awake"), 1u);
}

TEST_F(CoreTest, ObjectInactiveAtLoadIsLoadedWhenFirstActivated) {
  w.beginLoad();
  GameObject* o = objectWithProbe("p");
  o->setActive(false);
  w.endLoad();
  run(2);
  EXPECT_TRUE(events().empty());
  // Unlike a disabled behaviour, one on an inactive object does not even get its awake call at
  // load. It comes here, inside setActive, and start follows in the next frame.
  o->setActive(true);
  EXPECT_EQ(countOf("p.awake"), 1u);
  run(1);
  EXPECT_EQ(countOf("p.start"), 1u);
}

// Enables another behaviour from its own start call. The pointer is used unchecked, so a test has
// to set it before the first frame.
class Enabler : public Behaviour {
  MW_CLASS(Enabler)
 public:
  static void describe(ClassBuilder<Enabler>&) {}
  Probe* other = nullptr;
  void start() override { other->setEnabled(true); }
};

TEST_F(CoreTest, CreationCallThatEnablesAnotherBehaviourStartsItTheSameFrame) {
  GameObject* later = objectWithProbe("later");
  probe(later).setEnabled(false);
  GameObject* e = w.createObject("e");
  e->addComponent<Enabler>()->other = &probe(later);
  // "later" comes first in the frame order, so it is only reached in a second round.
  run(1);
  EXPECT_EQ(countOf("later.start"), 1u);
  EXPECT_EQ(countOf("later.update"), 1u);
}

TEST_F(CoreTest, DisabledBehavioursAndInactiveObjectsGetNoFrameCalls) {
  GameObject* off = objectWithProbe("off");
  probe(off).setEnabled(false);
  GameObject* hidden = objectWithProbe("hidden");
  GameObject* parent = w.createObject("parent");
  objectWithProbe("child", parent);
  run(1);
  // Three ways of being off are covered: a disabled behaviour, an inactive object, and an active
  // child below an inactive parent.
  hidden->setActive(false);
  parent->setActive(false);
  // Forgets what the first frame and the switching itself noted, so anything left afterwards is a
  // frame call.
  events().clear();
  run(3);
  EXPECT_TRUE(events().empty());
}

// In its update, switches another behaviour that comes later (or earlier) in the frame order.
class Switcher : public Behaviour {
  MW_CLASS(Switcher)
 public:
  static void describe(ClassBuilder<Switcher>&) {}
  std::function<void()> act;
  void update() override {
    if (act) act();
    // Cleared after one use, so the change happens in a single frame and later updates do nothing.
    act = nullptr;
  }
};

// One change made in the middle of a pass. The expected count holds for the update and the late
// update of that same frame.
struct SwitchCase {
  const char* name;
  bool startsEnabled;
  std::function<void(GameObject&)> act;
  std::size_t updatesThatFrame;
};

class FramePassSwitch : public CoreTest, public ::testing::WithParamInterface<SwitchCase> {};

// A frame pass asks each behaviour at its turn, so a change made earlier in the pass counts.
TEST_P(FramePassSwitch, ChangesMadeEarlierInThePassCountAtTheBehavioursTurn) {
  const SwitchCase& c = GetParam();
  GameObject* s = w.createObject("s");
  auto* switcher = s->addComponent<Switcher>();
  // Created after the switcher, so its turn in the pass comes later and the change can still
  // affect it.
  GameObject* later = objectWithProbe("later");
  run(1);  // both started
  // The starting state is set and given a frame of its own before the events are cleared, so only
  // the switch under test shows in the counts.
  probe(later).setEnabled(c.startsEnabled);
  run(1);
  events().clear();
  // Captures by reference, which works because the action runs in the next frame, while this test
  // body is still active.
  switcher->act = [&] { c.act(*later); };
  run(1);
  EXPECT_EQ(countOf("later.update"), c.updatesThatFrame);
  EXPECT_EQ(countOf("later.late"), c.updatesThatFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, FramePassSwitch,
    ::testing::Values(SwitchCase{"Disabled", true, [](GameObject& o) { o.getComponent<Probe>()->setEnabled(false); }, 0},
                      SwitchCase{"Deactivated", true, [](GameObject& o) { o.setActive(false); }, 0},
                      SwitchCase{"Enabled", false, [](GameObject& o) { o.getComponent<Probe>()->setEnabled(true); }, 1},
                      SwitchCase{"Untouched", true, [](GameObject&) {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Overrides lateUpdate alone, so a note from any other frame call would come from a subclass.
class LateOnly : public Behaviour {
  MW_CLASS(LateOnly)
 public:
  static void describe(ClassBuilder<LateOnly>&) {}
  void lateUpdate() override { note(gameObject().name + ".late"); }
};

// A subclass without a registry name of its own still gets the frame calls it overrides.
class LateAndUpdate : public LateOnly {
 public:
  void update() override { note(gameObject().name + ".update"); }
};

TEST_F(CoreTest, EachClassGetsTheFrameCallsItOverrides) {
  w.createObject("late")->addComponent<LateOnly>();
  w.createObject("sub")->addComponent<LateAndUpdate>();
  run(1);
  // The update pass is finished for all objects before the late pass begins: "sub" updates first
  // although "late" was created before it.
  EXPECT_THAT(events(), ElementsAre("sub.update", "late.late", "sub.late"));
}

// Notes the engine's side of a frame in the same list as the behaviours' calls, so both can be
// compared as one sequence.
class StageRecorder : public EngineSystem {
 public:
  SystemSlot slot() const override { return SystemSlot::Extra; }
  void beginFrame(World&) override { note("input"); }
  void fixedStep(World&, float) override { note("physics"); }
  void uiPresses(World&) override { note("ui"); }
  void render(World&) override { note("render"); }
  void endFrame(World&) override { note("end"); }
};

// Notes its own frame calls and also starts a routine and a tween, timed so that both finish in
// the third frame.
class Orderly : public Behaviour {
  MW_CLASS(Orderly)
 public:
  static void describe(ClassBuilder<Orderly>& c) { c.method("done", &Orderly::done); }
  void fixedUpdate() override { note("fixed"); }
  void update() override {
    note("update");
    // Started in the second frame, because wait(0) resumes one frame later. The tween below lasts
    // no time and completes in the frame that starts it, so it begins in the third.
    if (world().time().frameCount == 2) startRoutine(step(), "step");
    if (world().time().frameCount == 3)
      startTween(gameObject(), moveTo(vec3(1, 0, 0)).time(0).onComplete(&gameObject(), "done"));
  }
  void lateUpdate() override { note("late"); }
  void onGUI() override { note("gui"); }
  void onDestroy() override { note("destroyed"); }
  void done() { note("tween"); }
  Routine step() {
    // Without this wait the note would be made during the update call instead of at the routine
    // stage.
    co_await wait(0);
    note("routine");
  }
};

TEST_F(CoreTest, FrameOrder) {
  ClassRegistry::instance().add<Orderly>();
  w.addSystem<StageRecorder>();
  GameObject* o = w.createObject("o");
  o->addComponent<Orderly>();
  run(2);
  // Only the third frame is compared: by then the start call is over and the routine and the tween
  // are both due.
  events().clear();
  // Asked for before the frame, yet the object still gets all its calls. Its destroy call comes
  // after the GUI stage and before the systems end the frame.
  w.destroy(o);
  run(1);
  EXPECT_THAT(events(), ElementsAre("input", "fixed", "physics", "update", "ui", "routine", "tween", "late", "render",
                                    "gui", "destroyed", "end"));
}

// Each system says where it belongs; the order of adding them does not matter.
class SlotRecorder : public EngineSystem {
 public:
  // Notes its name at the start of a frame, so the list shows the order in which the systems run.
  SlotRecorder(SystemSlot slot, std::string name) : slot_(slot), name_(std::move(name)) {}
  SystemSlot slot() const override { return slot_; }
  void beginFrame(World&) override { note(name_); }

 private:
  SystemSlot slot_;
  std::string name_;
};
// Systems are added below by type alone, without arguments, so each one fixes its slot and name in
// a default constructor.
struct LateRecorder : SlotRecorder { LateRecorder() : SlotRecorder(SystemSlot::Audio, "audio") {} };
struct EarlyRecorder : SlotRecorder { EarlyRecorder() : SlotRecorder(SystemSlot::Input, "input") {} };
struct SecondEarlyRecorder : SlotRecorder { SecondEarlyRecorder() : SlotRecorder(SystemSlot::Input, "input 2") {} };
struct PhysicsRecorder : SlotRecorder { PhysicsRecorder() : SlotRecorder(SystemSlot::Physics, "physics") {} };

TEST_F(CoreTest, SystemsRunInTheirSlotsWhateverTheOrderOfAdding) {
  w.addSystem<LateRecorder>();
  w.addSystem<PhysicsRecorder>();
  w.addSystem<EarlyRecorder>();
  w.addSystem<SecondEarlyRecorder>();  // same slot: after the one added first
  run(1);
  EXPECT_THAT(events(), ElementsAre("input", "input 2", "physics", "audio"));
}

TEST_F(CoreTest, NoPhysicsStepsWhilePaused) {
  w.addSystem<StageRecorder>();
  w.setTimeScale(0);
  // Paused frames must not save up time either, or more than two steps would follow once the scale
  // is back at 1.
  run(5);
  EXPECT_EQ(countOf("physics"), 0u);
  w.setTimeScale(1);
  run(5, 0.01f);  // 0.05 s: two steps of 0.02 s
  EXPECT_EQ(countOf("physics"), 2u);
}

TEST_F(CoreTest, ScriptOrderFollowsTheSceneThenRunTimeCreation) {
  GameObject* root = objectWithProbe("root");
  objectWithProbe("kid", root);
  objectWithProbe("second");
  run(1);
  objectWithProbe("made");
  // Lets the new object get its start call, so that the frame recorded next is an ordinary one for
  // all four.
  run(1);
  events().clear();
  run(1);
  auto updates = std::vector<std::string>();
  for (auto& e : events())
    if (e.ends_with(".update")) updates.push_back(e);
  EXPECT_THAT(updates, ElementsAre("root.update", "kid.update", "second.update", "made.update"));
}

TEST_F(CoreTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  GameObject* o = objectWithProbe("doomed");
  objectWithProbe("kid", o);
  // A Ref turns empty when its object is destroyed, where a plain pointer would dangle.
  Ref<GameObject> ref = o;
  w.destroy(o);
  w.destroy(o);       // again: no-op
  w.destroy(static_cast<GameObject*>(nullptr));  // nothing: no-op
  EXPECT_TRUE(ref) << "the rest of the frame still sees it";
  EXPECT_EQ(w.find("doomed"), o);
  run(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(w.find("doomed"), nullptr);
  EXPECT_EQ(w.find("kid"), nullptr);
  // Two requests for the same object still give one destroy call, and the child goes with its
  // parent.
  EXPECT_EQ(countOf("doomed.destroy"), 1u);
  EXPECT_EQ(countOf("kid.destroy"), 1u);
  w.destroy(ref.get());  // a destroyed object: no-op
  run(1);
  // Using an empty Ref through the arrow throws instead of dereferencing null.
  EXPECT_THROW(ref->setActive(true), MissingReference);
}

TEST_F(CoreTest, DestroyingAComponentLeavesItsObject) {
  GameObject* o = objectWithProbe("o");
  Ref<Probe> p = &probe(o);
  w.destroy(p.get());
  // As with objects, the component stays reachable until the frame ends.
  EXPECT_TRUE(p);
  run(1);
  EXPECT_FALSE(p);
  EXPECT_EQ(o->getComponent<Probe>(), nullptr);
  EXPECT_EQ(w.find("o"), o);
}

TEST_F(CoreTest, MarkedObjectsSurviveASceneUnload) {
  GameObject* keep = objectWithProbe("keep");
  objectWithProbe("keepKid", keep);
  keep->dontDestroyOnLoad();
  Ref<GameObject> gone = objectWithProbe("gone");
  w.unloadScene();
  // No frame has run since the unload: unlike destroy, unloadScene removes the objects at once.
  EXPECT_FALSE(gone);
  EXPECT_EQ(w.find("keep"), keep);
  // The child was not marked itself and survives because its parent was.
  EXPECT_NE(w.find("keepKid"), nullptr);
}

TEST_F(CoreTest, UnloadWithADestroyStillPendingIsSafe) {
  GameObject* o = objectWithProbe("o");
  w.destroy(o);
  w.unloadScene();
  // The unload has already destroyed the object, so the frame that handles pending requests must
  // not make the call a second time.
  run(1);
  EXPECT_EQ(countOf("o.destroy"), 1u);
}

// Builds a small tree in which each lookup rule has a near miss: a tag on both a visible and a
// hidden object, names that differ by case or by a further digit, and two roots of one name.
class FindRules : public CoreTest {
 protected:
  FindRules() {
    controllers = w.createObject("controllers");
    pause = w.createObject("pause", controllers);
    pause->tag = "pause";
    hidden = w.createObject("hidden");
    hiddenKid = w.createObject("x", hidden);
    // This object is active itself and hidden only through its parent, so a search that looked at
    // its own flag alone would wrongly find it.
    hiddenKid->tag = "pause";
    hidden->setActive(false);
    mud10 = w.createObject("mud10");
    // Two roots of one name: only the second has the child the path asks for.
    w.createObject("dup");
    w.createObject("leaf", w.createObject("dup"));
    w.createObject("Mud1");
  }
  GameObject *controllers, *pause, *hidden, *hiddenKid, *mud10;
};

TEST_F(FindRules, ByNameAndTagSeeActiveObjectsOnly) {
  EXPECT_EQ(w.find("pause"), pause);
  EXPECT_EQ(w.find("x"), nullptr) << "inactive in hierarchy";
  EXPECT_EQ(w.find("hidden"), nullptr);
  // Neither "Mud1", which differs in case, nor "mud10", which merely begins the same way, may
  // match.
  EXPECT_EQ(w.find("mud1"), nullptr) << "whole name, case-sensitive";
  EXPECT_EQ(w.find("mud10"), mud10);
  EXPECT_EQ(w.findWithTag("pause"), pause);
  EXPECT_EQ(w.findAllWithTag("pause").size(), 1u);
  pause->setActive(false);
  EXPECT_EQ(w.findWithTag("pause"), nullptr);
  EXPECT_EQ(w.find("pause"), nullptr);
}

TEST_F(FindRules, ByPathNeedsActiveObjectsAlongIt) {
  // One path with both answers: what findPath returns, which needs each object along the path
  // active, and what findPathAny returns, which ignores activation.
  struct Case {
    const char* path;
    GameObject* active;
    GameObject* any;
  };
  GameObject* leaf = w.findPathAny("dup/leaf");
  // A null leaf would let the "dup/leaf" case pass by comparing null with null.
  ASSERT_NE(leaf, nullptr);
  // Paths start at a root, so "pause" alone finds nothing although such an object exists deeper
  // down. A leading slash changes nothing, and an empty path finds nothing.
  for (const Case& c : {Case{"controllers/pause", pause, pause}, Case{"/controllers/pause", pause, pause},
                        Case{"controllers", controllers, controllers}, Case{"hidden/x", nullptr, hiddenKid},
                        Case{"hidden", nullptr, hidden}, Case{"pause", nullptr, nullptr},
                        Case{"controllers/nothing", nullptr, nullptr}, Case{"dup/leaf", leaf, leaf},
                        Case{"", nullptr, nullptr}}) {
    EXPECT_EQ(w.findPath(c.path), c.active) << c.path;
    EXPECT_EQ(w.findPathAny(c.path), c.any) << c.path;
  }
  controllers->setActive(false);
  EXPECT_EQ(w.findPath("controllers/pause"), nullptr);
  EXPECT_EQ(controllers->findChild("pause"), pause) << "a child path from an object sees any activation";
}

TEST_F(CoreTest, ChildrenByIndexAndMissingChildren) {
  GameObject* p = w.createObject("p");
  GameObject* a = w.createObject("a", p);
  GameObject* b = w.createObject("b", p);
  EXPECT_EQ(p->childCount(), 2u);
  EXPECT_EQ(p->child(1), b);
  // An index past the end gives null here, while requireChild throws for it.
  EXPECT_EQ(p->child(2), nullptr);
  EXPECT_EQ(&p->requireChild(0), a);
  EXPECT_THROW(p->requireChild(5), MissingReference);
  EXPECT_EQ(b->siblingIndex(), 1u);
  // The path runs from the root down, without a leading slash.
  EXPECT_EQ(b->path(), "p/b");
}

}  // namespace
}  // namespace mw::test
