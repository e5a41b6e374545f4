#pragma once
// Small fixtures for the engine core tests: a recording behaviour and a fresh world.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"

namespace mw::test {

/// Everything the probes saw, in order ("a.update", "b.start", ...).
inline std::vector<std::string>& events() {
  static std::vector<std::string> e;
  return e;
}
inline void note(const std::string& e) { events().push_back(e); }

/// A behaviour that writes each call it gets into events(), under its object's name.
class Probe : public Behaviour {
  MW_CLASS(Probe)
 public:
  Ref<GameObject> target;
  int counter = 0;
  int lastInt = 0;
  bool lastBool = false;
  float lastFloat = 0;
  bool recordFrames = true;  // update/lateUpdate/onGUI calls

  static void describe(ClassBuilder<Probe>& c) {
    c.field("target", &Probe::target)
        .method("ping", &Probe::ping)
        .method("setInt", &Probe::setInt)
        .method("useTarget", &Probe::useTarget)
        .routine("count", &Probe::count)
        .routine("flag", &Probe::flag)
        .routine("waitSeconds", &Probe::waitSeconds)
        .routine("hideTarget", &Probe::hideTarget);
  }

  std::string who() const { return gameObject().name; }
  void awake() override { note(who() + ".awake"); }
  void onEnable() override { note(who() + ".enable"); }
  void start() override { note(who() + ".start"); }
  void fixedUpdate() override { if (recordFrames) note(who() + ".fixed"); }
  void update() override { if (recordFrames) note(who() + ".update"); }
  void lateUpdate() override { if (recordFrames) note(who() + ".late"); }
  void onGUI() override { if (recordFrames) note(who() + ".gui"); }
  void onDisable() override { note(who() + ".disable"); }
  void onDestroy() override { note(who() + ".destroy"); }

  void ping() { note(who() + ".ping"); }
  void setInt(int v) { lastInt = v; }
  void useTarget() {
    ++counter;
    target->setActive(true);  // throws when target is empty or destroyed
    ++counter;
  }
  // Counts up once per frame, forever.
  Routine count() {
    for (;;) {
      ++counter;
      co_await wait(0);
    }
  }
  Routine flag(bool on) {
    lastBool = on;
    co_await wait(0);
    note(who() + ".flag");
  }
  Routine waitSeconds(float s) {
    lastFloat = s;
    co_await wait(s);
    note(who() + ".waited");
  }
  Routine hideTarget() {
    co_await wait(0.1f);
    target->setActive(false);
    note(who() + ".hid");
  }
};

/// A second class, to show that calls by name skip classes that do not declare the name.
class Quiet : public Behaviour {
  MW_CLASS(Quiet)
 public:
  static void describe(ClassBuilder<Quiet>& c) { c.method("hush", &Quiet::hush); }
  void hush() { note(gameObject().name + ".hush"); }
};

/// A fresh world, an empty log and an empty event list for every test.
class CoreTest : public ::testing::Test {
 protected:
  CoreTest() {
    ClassRegistry::instance().add<Probe>();
    ClassRegistry::instance().add<Quiet>();
    events().clear();
    Log::clear();
  }
  /// Steps `n` frames of `dt` seconds.
  void run(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) w.step(dt);
  }
  GameObject* objectWithProbe(const std::string& name, GameObject* parent = nullptr) {
    GameObject* o = w.createObject(name, parent);
    o->addComponent<Probe>();
    return o;
  }
  static Probe& probe(GameObject* o) { return *o->getComponent<Probe>(); }
  static std::size_t countOf(const std::string& e) {
    std::size_t n = 0;
    for (auto& x : events()) n += x == e;
    return n;
  }
  /// Log lines that contain every one of `parts`.
  static std::vector<std::string> logLinesWith(std::initializer_list<std::string> parts) {
    std::vector<std::string> out;
    for (auto& line : Log::recent()) {
      bool all = true;
      for (auto& p : parts) all = all && line.find(p) != std::string::npos;
      if (all) out.push_back(line);
    }
    return out;
  }

  World w;
};

}  // namespace mw::test
