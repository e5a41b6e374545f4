// Our own bugs stay apart from bad content: a missing reference is the scene's, anything else
// thrown at a callback is an engine fault, and a broken invariant of the frame stops the run.
#include <limits>
#include <stdexcept>

#include "engine/core/fault.h"
#include "support.h"

namespace mw::test {
namespace {

class Faulty : public Behaviour {
  MW_CLASS(Faulty)
 public:
  static void describe(ClassBuilder<Faulty>& c) { c.field("door", &Faulty::door); }
  Ref<GameObject> door{"door"};
  enum class Throw { Nothing, MissingDoor, Bug, NoStdException, Frame } throws = Throw::Nothing;
  void update() override {
    if (throws == Throw::MissingDoor) door->setActive(true);
    if (throws == Throw::Bug) throw std::out_of_range("vector index 9");
    if (throws == Throw::NoStdException) throw 7;
    if (throws == Throw::Frame) world().step(0.02f);
  }
  Routine broken() {
    co_await wait(0);
    throw std::logic_error("half a slab");
  }
};

class Faults : public CoreTest {
 protected:
  Faults() {
    ClassRegistry::instance().add<Faulty>();
    faulty = w.createObject("site")->addComponent<Faulty>();
    EngineFaults::reset();
  }
  ~Faults() override { EngineFaults::reset(); }  // these faults are the point of the tests
  Faulty* faulty;
};

TEST_F(Faults, AMissingReferenceIsTheScenesAndNoFault) {
  faulty->throws = Faulty::Throw::MissingDoor;
  run(1);
  EXPECT_THAT(Log::recent(), testing::ElementsAre("Faulty.update: missing reference 'door' on 'site'"));
  EXPECT_EQ(EngineFaults::count(), 0u);
}

TEST_F(Faults, AnythingElseThrownIsLoggedAndCountedAsAnEngineFault) {
  faulty->throws = Faulty::Throw::Bug;
  run(1);
  faulty->throws = Faulty::Throw::NoStdException;
  run(1);
  faulty->throws = Faulty::Throw::Nothing;
  faulty->startRoutine(faulty->broken(), "broken");
  run(2);
  EXPECT_THAT(Log::recent(), testing::ElementsAre("Engine fault: Faulty.update: vector index 9 on 'site'",
                                                  "Engine fault: Faulty.update: an exception that is no std::exception on 'site'",
                                                  "Engine fault: Faulty.broken: half a slab on 'site'"));
  EXPECT_EQ(EngineFaults::count(), 3u);
  EXPECT_EQ(w.runningRoutines(), 0u) << "the routine ended at its fault";
}

// Run only by the ctest beside this folder, which expects it to fail: a test that meets an
// engine fault fails, though it asserts nothing itself.
TEST_F(CoreTest, DISABLED_MeetsAnEngineFault) {
  ClassRegistry::instance().add<Faulty>();
  w.createObject("site")->addComponent<Faulty>()->throws = Faulty::Throw::Bug;
  run(1);
}

#ifndef NDEBUG
using FaultsDeathTest = Faults;

TEST_F(FaultsDeathTest, TheFrameAssertsItsEntry) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(w.step(-0.02f), "a frame lasts a finite, non-negative time");
  EXPECT_DEATH(w.step(std::numeric_limits<float>::quiet_NaN()), "a frame lasts a finite, non-negative time");
  faulty->throws = Faulty::Throw::Frame;
  EXPECT_DEATH(run(1), "a frame is not started from inside a frame");
}
#endif

}  // namespace
}  // namespace mw::test
