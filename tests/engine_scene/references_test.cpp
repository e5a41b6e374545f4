// What a sound scene builds: values, references by path, prefabs with overrides, spawning.
#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine_scene/probe.h"

namespace mw {
namespace {

using test::Marker;
using test::Needy;
using test::Probe;

// Builds small scenes from JSON text in a fresh world and checks the object tree that comes out,
// from plain field values to prefab instances, spawning and scene changes. SetUp registers the
// component classes and installs a loader on the fixture folder; load() feeds it text, and the
// results are then looked up by path. World and loader belong to one test, while the class
// registry and the log are reached through process-wide calls, so SetUp clears the log. The
// outline test stands apart, with its own loader and no world.
class SceneBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    test::registerTestClasses();
    Log::clear();
    loader_ = &installSceneLoader(w_, MW_SCENE_FIXTURES);
  }
  // ASSERT_TRUE ends only this helper, and needs it to return void. The text is loaded as
  // scenes/t.json, whatever name it gives itself.
  void load(const std::string& text) {
    std::string error;
    ASSERT_TRUE(loader_->loadText(w_, text, "scenes/t.json", error)) << error;
  }
  // Null when nothing has that path. Inactive objects are found too, which the checks on "Off" and
  // "Dumper" need.
  Probe* probe(std::string_view path) {
    GameObject* o = w_.findPathAny(path);
    return o ? o->getComponent<Probe>() : nullptr;
  }
  World w_;
  SceneLoader* loader_ = nullptr;
};

TEST_F(SceneBuild, ValuesTransformAndFlags) {
  load(R"({"scene": "t", "objects": [
    {"name": "A", "tag": "Player", "layer": "Water", "active": true,
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "components": [{"type": "Probe", "flag": true, "count": 7, "speed": 2, "label": "x", "v2": [1, 2],
                     "v3": [1, 2, 3], "colour": "#FF000080", "numbers": [4, 5]},
                    {"type": "Marker", "enabled": false}],
     "children": [{"name": "Hidden", "active": false, "layer": 9, "components": [{"type": "Probe"}]}]}]})");
  GameObject* a = w_.findPathAny("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->tag, "Player");
  // A layer may be given by name, as here, or as a plain number, as the 9 of "Hidden".
  EXPECT_EQ(a->layer, kLayerWater);
  EXPECT_FLOAT_EQ(a->transform().position().y, 2);
  EXPECT_NEAR(a->transform().eulerAngles().y, 90, 1e-3);
  EXPECT_FLOAT_EQ(a->transform().localScale().x, 2);
  Probe* p = a->getComponent<Probe>();
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, 7);
  EXPECT_FLOAT_EQ(p->speed, 2);
  EXPECT_EQ(p->v2, vec2(1, 2));
  EXPECT_EQ(p->v3, vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(p->colour.r, 1);
  // Eight digits are read as RRGGBBAA: in "#FF000080" red is 0xFF = 255, so 1.0, and alpha is 0x80
  // = 128, so 128 / 255, about 0.502.
  EXPECT_NEAR(p->colour.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(p->numbers, (std::vector<int>{4, 5}));
  EXPECT_FALSE(a->getComponent<Marker>()->enabled());
  GameObject* hidden = w_.findPathAny("A/Hidden");
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_EQ(hidden->layer, 9);
}

// Probe notes in awake what it sees of its own fields. "B" stands after "A" in the file, so a
// target already seen in A's awake means that references are resolved across the scene before the
// first awake; waking each object as it is built would fail here. countSeenInAwake starts at -1,
// so 3 also proves that awake ran.
TEST_F(SceneBuild, LoadCallsComeAfterEveryFieldIsSet) {
  load(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "count": 3, "target": "B"}, {"type": "Marker", "enabled": false}]},
    {"name": "B", "components": [{"type": "Probe", "enabled": false}]},
    {"name": "Off", "active": false, "components": [{"type": "Probe"}]}]})");
  Probe* a = probe("A");
  EXPECT_EQ(a->awakes, 1);
  EXPECT_EQ(a->countSeenInAwake, 3);
  EXPECT_TRUE(a->targetSeenInAwake);
  EXPECT_EQ(a->enables, 1);
  // A disabled behaviour gets its load call but no enable call; an inactive object neither.
  EXPECT_EQ(probe("B")->awakes, 1);
  EXPECT_EQ(probe("B")->enables, 0);
  EXPECT_EQ(probe("Off")->awakes, 0);
  // The awake held back by "active": false comes inside this call: no frame is stepped before the
  // next check.
  w_.findPathAny("Off")->setActive(true);
  EXPECT_EQ(probe("Off")->awakes, 1);
}

TEST_F(SceneBuild, ReferencesByPathToObjectsAndComponents) {
  load(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "target": "HUD/Clock", "other": "HUD/Clock:Probe",
                                  "list": ["HUD", "HUD/Clock", null, "/A"]}]},
    {"name": "HUD", "children": [
      {"name": "Clock", "components": [{"type": "Marker"}, {"type": "Probe", "label": "first"}, {"type": "Probe", "label": "second"}]}]},
    {"name": "C", "components": [{"type": "Probe", "other": "HUD/Clock", "target": null}]}]})");
  Probe* a = probe("A");
  GameObject* clock = w_.findPathAny("HUD/Clock");
  EXPECT_EQ(a->target.get(), clock);
  ASSERT_TRUE(a->other);
  EXPECT_EQ(a->other->label, "first");  // the first component of the wanted type
  // A null entry keeps its slot as an empty reference, so the indexes match the file: four entries
  // written, four in the list.
  ASSERT_EQ(a->list.size(), 4u);
  EXPECT_EQ(a->list[0].get(), w_.findPathAny("HUD"));
  EXPECT_EQ(a->list[1].get(), clock);
  EXPECT_FALSE(a->list[2]);
  EXPECT_EQ(a->list[3].get(), w_.findPathAny("A"));
  EXPECT_EQ(probe("C")->other->label, "first");  // without ":Type" the field's type decides
  EXPECT_FALSE(probe("C")->target);
  // Reference fields are labelled, so a missing target is logged by its field name.
  try {
    (void)probe("C")->target->name;
    FAIL() << "an empty reference must throw";
  } catch (const MissingReference& e) {
    EXPECT_EQ(e.field(), "target");
  }
}

// Two uses of one prefab share the scene, so a path resolved from the scene root or from the wrong
// instance would give null or a part of the other vehicle. "Dumper" is inactive and must be wired
// just the same.
TEST_F(SceneBuild, PrefabPathsAreRelativeToTheirInstance) {
  load(R"({"objects": [
    {"name": "Main Camera"},
    {"prefab": "parts/vehicle", "name": "Roller", "transform": {"position": [0, 0, 5]}},
    {"prefab": "parts/vehicle", "name": "Dumper", "active": false}]})");
  for (const char* v : {"Roller", "Dumper"}) {
    SCOPED_TRACE(v);
    std::string root = v;
    Probe* vehicle = probe(root);
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(w_.findPathAny(root)->tag, "Player");
    EXPECT_EQ(vehicle->target.get(), w_.findPathAny(root + "/Pads/Gas/Knob"));
    ASSERT_EQ(vehicle->list.size(), 3u);
    EXPECT_EQ(vehicle->list[1].get(), w_.findPathAny(root + "/Pads/Brake"));
    // The nested pad: "." is its own root, "Knob:Probe" its child, "/Main Camera" from the scene root.
    Probe* gas = probe(root + "/Pads/Gas");
    EXPECT_EQ(gas->target.get(), w_.findPathAny(root + "/Pads/Gas"));
    EXPECT_EQ(gas->other.get(), probe(root + "/Pads/Gas/Knob"));
    EXPECT_EQ(probe(root + "/Pads/Gas/Knob")->target.get(), w_.findPathAny("Main Camera"));
    // The vehicle prefab's own override of its nested brake pad.
    EXPECT_EQ(probe(root + "/Pads/Gas/Knob")->count, 1);
    EXPECT_EQ(probe(root + "/Pads/Brake/Knob")->count, 2);
  }
  EXPECT_FLOAT_EQ(w_.findPathAny("Roller")->transform().position().z, 5);
  EXPECT_FALSE(w_.findPathAny("Dumper")->activeSelf());
}

// The scene names the root "Fast", and both references must land under that name: target on the
// object Fast/Knob, other on the Probe it carries.
TEST_F(SceneBuild, APrefabMadeFromAnotherResolvesFromItsOwnRoot) {
  load(R"({"objects": [{"name": "Main Camera"}, {"prefab": "fast_pad", "name": "Fast"}]})");
  ASSERT_NE(probe("Fast"), nullptr);
  EXPECT_EQ(probe("Fast")->target.get(), w_.findPathAny("Fast/Knob"));
  EXPECT_EQ(probe("Fast")->other.get(), probe("Fast/Knob"));
}

// An override key picks its receiver: "Probe" is a component on the instance's root, "Knob:Probe"
// a component on a child, and "Knob" the child object itself. "components" and "children" beside
// "override" add new ones to the root.
TEST_F(SceneBuild, OverridesAndExtraChildren) {
  load(R"({"objects": [
    {"name": "Main Camera"},
    {"name": "Elsewhere"},
    {"prefab": "pad", "name": "Gas", "tag": "pad",
     "override": {"Probe": {"label": "gas", "target": "Elsewhere"},
                  "Knob:Probe": {"count": 9, "enabled": false},
                  "Knob": {"active": false, "tag": "knob", "transform": {"position": [0, 1, 0]}}},
     "components": [{"type": "Marker", "id": 4}],
     "children": [{"name": "Light", "components": [{"type": "Probe", "target": "Gas/Knob"}]}]}]})");
  Probe* gas = probe("Gas");
  EXPECT_EQ(gas->label, "gas");
  EXPECT_EQ(gas->target.get(), w_.findPathAny("Elsewhere"));  // override values are scene-root paths
  EXPECT_EQ(gas->other.get(), probe("Gas/Knob"));             // fields not overridden keep the prefab's
  EXPECT_EQ(w_.findPathAny("Gas")->tag, "pad");
  EXPECT_EQ(w_.findPathAny("Gas")->getComponent<Marker>()->id, 4);
  GameObject* knob = w_.findPathAny("Gas/Knob");
  EXPECT_FALSE(knob->activeSelf());
  EXPECT_EQ(knob->tag, "knob");
  EXPECT_FLOAT_EQ(knob->transform().localPosition().y, 1);
  EXPECT_EQ(knob->getComponent<Probe>()->count, 9);
  EXPECT_FALSE(knob->getComponent<Probe>()->enabled());
  // "Light" is written in the scene, not in the prefab, so its path starts at the scene root:
  // "Gas/Knob".
  EXPECT_EQ(probe("Gas/Light")->target.get(), knob);
}

// A vehicle on a chassis: its own parts take the first child slots, the chassis's follow,
// and its overrides add components and children to a chassis part.
TEST_F(SceneBuild, APrefabOnAChassisFillsTheFirstSlotsAndAddsToItsParts) {
  load(R"({"objects": [{"name": "Main Camera"}, {"prefab": "parts/dumper", "name": "Truck",
    "children": [{"name": "Flag"}]}]})");
  GameObject* truck = w_.findPathAny("Truck");
  ASSERT_NE(truck, nullptr);
  std::vector<std::string> order;
  // Children are read by index because looking them up by path would not show their order.
  for (std::size_t i = 0; i < truck->childCount(); ++i) order.push_back(truck->child(i)->name);
  // A level's extra child goes last: only the chassis asks for its uses' children first.
  EXPECT_EQ(order, (std::vector<std::string>{"Bed", "Door", "Wheel", "Camera", "Flag"}));
  EXPECT_EQ(probe("Truck")->target.get(), w_.findPathAny("Truck/Bed"));
  ASSERT_EQ(probe("Truck")->list.size(), 2u);
  EXPECT_EQ(probe("Truck")->list[0].get(), w_.findPathAny("Truck/Wheel"));
  EXPECT_EQ(probe("Truck/Wheel")->count, 3);
  EXPECT_EQ(w_.findPathAny("Truck/Wheel")->getComponent<Marker>()->id, 7);
  EXPECT_EQ(probe("Truck/Wheel/Tyre")->target.get(), w_.findPathAny("Truck/Wheel"));
}

// The outline of a scene is the loaded tree: a prefab use and the same objects written out
// give the same text, references as the full paths they resolve to.
TEST(SceneOutline, APrefabUseAndTheSameObjectsWrittenOutReadTheSame) {
  // No fixture does this here, and an unregistered component type is an error.
  test::registerTestClasses();
  SceneLoader loader(MW_SCENE_FIXTURES);
  std::string fromPrefab, writtenOut, error;
  ASSERT_TRUE(loader.outlineFile(loader.scenesDir() / "truck_from_prefab.json", fromPrefab, error)) << error;
  ASSERT_TRUE(loader.outlineFile(loader.scenesDir() / "truck_written_out.json", writtenOut, error)) << error;
  EXPECT_EQ(fromPrefab, writtenOut);
  // Two equal texts could both lack the references, so one of them is also searched for a resolved
  // path, written with "@", and for a nested object.
  EXPECT_NE(fromPrefab.find("target = @Truck/Bed"), std::string::npos) << fromPrefab;
  EXPECT_NE(fromPrefab.find("Truck/Wheel/Tyre "), std::string::npos) << fromPrefab;
  EXPECT_FALSE(loader.outlineFile(loader.scenesDir() / "missing.json", fromPrefab, error));
  EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
}

TEST_F(SceneBuild, InstantiateAtRunTime) {
  load(R"({"objects": [{"name": "Main Camera"}, {"name": "Traffic"}]})");
  GameObject* parent = w_.findPathAny("Traffic");
  // Two instances hang under one parent, and each is followed from its own pointer, so a reference
  // that landed in the other one's Knob would show.
  GameObject* a = instantiatePrefab(w_, "pad", parent);
  GameObject* b = instantiatePrefab(w_, "pad", parent);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->parent(), parent);
  EXPECT_EQ(a->getComponent<Probe>()->other.get(), a->findChild("Knob")->getComponent<Probe>());
  EXPECT_EQ(b->getComponent<Probe>()->other.get(), b->findChild("Knob")->getComponent<Probe>());
  EXPECT_EQ(a->findChild("Knob")->getComponent<Probe>()->target.get(), w_.findPathAny("Main Camera"));
  // Awake has run before instantiatePrefab returns, since no frame is stepped. It saw count as 0,
  // not the -1 that countSeenInAwake starts with.
  EXPECT_EQ(a->getComponent<Probe>()->awakes, 1);
  EXPECT_EQ(a->getComponent<Probe>()->countSeenInAwake, 0);
  EXPECT_TRUE(a->getComponent<Probe>()->targetSeenInAwake);

  // Counted before three spawns that must fail: a prefab with a bad field, a missing one, and a
  // path that leaves the prefab folder. An equal count afterwards shows that no half-built object
  // stays.
  const std::size_t objects = w_.objects().size();
  EXPECT_EQ(instantiatePrefab(w_, "broken", nullptr), nullptr);
  EXPECT_EQ(instantiatePrefab(w_, "nothere", nullptr), nullptr);
  EXPECT_EQ(instantiatePrefab(w_, "../scenes/tiny", nullptr), nullptr);
  EXPECT_EQ(w_.objects().size(), objects);
  // instantiatePrefab has no error argument, so the reason must be in the log, with the prefab and
  // the field in the same line.
  bool named = false;
  for (auto& l : Log::recent()) named = named || (l.find("broken") != std::string::npos && l.find("Probe.count") != std::string::npos);
  EXPECT_TRUE(named);
}

TEST_F(SceneBuild, LoadReplacesTheSceneButKeepsSurvivors) {
  load(R"({"objects": [{"name": "Old"}, {"name": "Keeper"}]})");
  // Must come before the second load, which removes what is not marked.
  w_.findPathAny("Keeper")->dontDestroyOnLoad();
  load(R"({"objects": [{"name": "New"}]})");
  EXPECT_EQ(w_.findPathAny("Old"), nullptr);
  EXPECT_NE(w_.findPathAny("Keeper"), nullptr);
  EXPECT_NE(w_.findPathAny("New"), nullptr);
}

TEST_F(SceneBuild, BuildListLoadsByIndexAndName) {
  ASSERT_EQ(w_.scenes().buildList().size(), 2u);
  std::string error;
  ASSERT_TRUE(w_.scenes().loadNow(w_, 0, &error)) << error;
  EXPECT_EQ(w_.scenes().activeIndex(), 0);
  EXPECT_NE(w_.findPathAny("Main Camera"), nullptr);
  // The camera's probe asks for "second" in its third frame; the load happens after that frame.
  for (int i = 0; i < 3; ++i) w_.step(1 / 60.0f);
  EXPECT_EQ(w_.scenes().activeName(), "second");
  EXPECT_EQ(w_.findPathAny("Main Camera"), nullptr);
  EXPECT_NE(w_.findPathAny("Only"), nullptr);
}

}  // namespace
}  // namespace mw
