/*
 * Steps a world with one component for 40 frames, checking that update runs once a frame and that
 * a routine started by name resumes after its wait.
 */
#include <gtest/gtest.h>

#include "engine/core/class_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace mw {
namespace {

class Counter : public Component {
  MW_CLASS(Counter)
 public:
  int updates = 0;
  int ticks = 0;
  Ref<GameObject> other;
  static void describe(ClassBuilder<Counter>& c) {
    c.field("other", &Counter::other).routine("tick", &Counter::tick);
  }
  void update() override { ++updates; }
  Routine tick() {
    ++ticks;
    co_await wait(0.5f);
    ++ticks;
  }
};

TEST(WorldSmoke, UpdatesAndRoutine) {
  ClassRegistry::instance().add<Counter>();
  World w;
  auto* o = w.createObject("a");
  auto* c = o->addComponent<Counter>();
  c->startRoutine("tick");
  // The routine runs up to its first wait inside startRoutine, before any step.
  EXPECT_EQ(c->ticks, 1);
  // About 0.67 s, which is past the 0.5 s wait.
  for (int i = 0; i < 40; ++i) w.step(1.0f / 60);
  EXPECT_EQ(c->ticks, 2);
  EXPECT_EQ(c->updates, 40);
}

}  // namespace
}  // namespace mw
