#pragma once
// Small behaviours the scene and runtime tests load from their fixtures.
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace mw::test {

/// Has one field of every kind; logs its label at creation; loads `loadNext` in its third frame.
class Probe : public Component {
  MW_CLASS(Probe)
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  std::string loadNext;
  vec2 v2{0};
  vec3 v3{0};
  vec4 colour{0};
  Ref<GameObject> target;
  Ref<Probe> other;
  std::vector<Ref<GameObject>> list;
  std::vector<int> numbers;

  int awakes = 0, enables = 0, frames = 0;
  int countSeenInAwake = -1;
  bool targetSeenInAwake = false;

  static void describe(ClassBuilder<Probe>& c) {
    c.field("flag", &Probe::flag)
        .field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("label", &Probe::label)
        .field("loadNext", &Probe::loadNext)
        .field("v2", &Probe::v2)
        .field("v3", &Probe::v3)
        .field("colour", &Probe::colour)
        .field("target", &Probe::target)
        .field("other", &Probe::other)
        .field("list", &Probe::list)
        .field("numbers", &Probe::numbers)
        .method("Clicked", &Probe::clicked);
  }
  void awake() override {
    ++awakes;
    countSeenInAwake = count;
    targetSeenInAwake = bool(target);
  }
  void onEnable() override { ++enables; }
  void start() override {
    if (!label.empty()) log(label);
  }
  void update() override {
    if (++frames == 3 && !loadNext.empty()) world().scenes().loadScene(loadNext);
  }
  void clicked() { log("clicked " + label); }
};

/// A component with a field the scene must fill.
class Needy : public Component {
  MW_CLASS(Needy)
 public:
  Ref<GameObject> must;
  std::vector<Ref<GameObject>> several;
  static void describe(ClassBuilder<Needy>& c) {
    c.field("must", &Needy::must, Field::Required).field("several", &Needy::several);
  }
};

/// Something else to point at.
class Marker : public Component {
  MW_CLASS(Marker)
 public:
  int id = 0;
  static void describe(ClassBuilder<Marker>& c) { c.field("id", &Marker::id); }
};

inline void registerTestClasses() {
  ClassRegistry::instance().add<Probe>();
  ClassRegistry::instance().add<Needy>();
  ClassRegistry::instance().add<Marker>();
}

}  // namespace mw::test
