// Cached lookups answer as the world's own finds do while objects come, go and switch.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/runtime/object_lookup.h"

namespace mw {
namespace {

// Runs the same queries through a lookup helper and through the world itself, and expects the same
// pointer from both, null included. One ObjectLookup lives through each test, so an answer kept
// from before a change shows up as a mismatch. The second test compares with known objects
// instead, while a parent is switched off and on.
void expectSameAsWorld(World& w, ObjectLookup& find, const char* when) {
  for (const char* name : {"a", "b", "missing"}) {
    EXPECT_EQ(find.active(w, name), w.find(name)) << name << " " << when;
    EXPECT_EQ(find.path(w, name), w.findPathAny(name)) << name << " " << when;
  }
  EXPECT_EQ(find.tagged(w, "Player"), w.findWithTag("Player")) << when;
}

TEST(ObjectLookup, FollowsTheWorldAsObjectsChange) {
  World w;
  ObjectLookup find;
  GameObject* a = w.createObject("a");
  a->tag = "Player";
  w.createObject("b");
  w.step(1.0f / 60);
  expectSameAsWorld(w, find, "at first");

  a->setActive(false);
  expectSameAsWorld(w, find, "a inactive");
  GameObject* a2 = w.createObject("a");  // a second "a" while the first is inactive
  a2->tag = "Player";
  expectSameAsWorld(w, find, "second a");
  a->setActive(true);
  expectSameAsWorld(w, find, "first a back");

  w.destroy(a);
  w.destroy(a2);
  w.step(1.0f / 60);
  expectSameAsWorld(w, find, "both a destroyed");
  // Every check so far asked for "missing" and got null, so a remembered null would show here.
  w.createObject("missing");
  w.createObject("a");
  expectSameAsWorld(w, find, "created later");

  w.unloadScene();
  expectSameAsWorld(w, find, "after an unload");
  w.createObject("b");
  expectSameAsWorld(w, find, "next scene");
}

TEST(ObjectLookup, AChildFoundByNameFollowsItsParentsActivation) {
  World w;
  ObjectLookup find;
  GameObject* parent = w.createObject("parent");
  GameObject* child = w.createObject("child", parent);
  EXPECT_EQ(find.active(w, "child"), child);
  EXPECT_EQ(find.path(w, "parent/child"), child);
  // Only the parent is switched, yet the child must drop out of active() while path() still finds
  // it.
  parent->setActive(false);
  EXPECT_EQ(find.active(w, "child"), nullptr);
  EXPECT_EQ(find.path(w, "parent/child"), child);
  parent->setActive(true);
  EXPECT_EQ(find.active(w, "child"), child);
}

}  // namespace
}  // namespace mw
