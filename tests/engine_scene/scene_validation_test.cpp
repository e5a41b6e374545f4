// A broken scene fails as a whole with a message naming file, object, field and reason.
#include <gtest/gtest.h>

#include <random>

#include "engine/scene/scene_loader.h"
#include "tests/engine_scene/probe.h"

namespace mw {
namespace {

using test::Probe;

// Feeds the scene loader input it must refuse, and checks that the message tells the place and the
// reason and that the world stays as it was. Each BrokenCase row becomes one parameterised test:
// SceneValidation loads a good scene and then the broken one over it, while DeepValues takes the
// same kind of row for values nested too deep, where one message fits all. The other tests cover
// the count of errors, scene names, missing files, randomly edited scenes, the build list and the
// check on relative file names.
struct BrokenCase {
  // Printed when a check fails; the generated tests are only numbered, so this tells the rows
  // apart.
  const char* what;
  std::string scene;
  std::vector<std::string> parts;  // every one must appear in the message
};

// Brackets are balanced, deep(3) being "[[[]]]", so depth is the only thing wrong with the value.
std::string deep(std::size_t n) { return std::string(n, '[') + std::string(n, ']'); }

// Pastes the text between the brackets of A's component list, so it may hold several components
// separated by commas. The bare "B" gives references an object that exists but has no components:
// "other": "B" fails for want of a Probe, and in "list": ["B", "C"] only entry 1 is unresolved.
std::string oneObject(const std::string& components) {
  return R"({"scene": "t", "objects": [ {"name": "A", "components": [)" + components + R"(]}, {"name": "B"} ]})";
}

class SceneValidation : public ::testing::TestWithParam<BrokenCase> {
 protected:
  void SetUp() override { test::registerTestClasses(); }
};

// A scene that loads comes first, so that there is something to lose: a loader that cleared the
// world before it had checked the new text would fail the last checks.
TEST_P(SceneValidation, FailsWithMessageAndLeavesTheWorldAlone) {
  const BrokenCase& c = GetParam();
  World w;
  SceneLoader& loader = installSceneLoader(w, MW_SCENE_FIXTURES);
  std::string error;
  ASSERT_TRUE(loader.loadText(w, R"({"objects": [ {"name": "Before", "components": [{"type": "Probe"}]} ]})", "before.json",
                              error));
  // The pointer is kept so that the later check can tell the same object from one rebuilt under
  // the same name.
  GameObject* before = w.findPathAny("Before");
  ASSERT_NE(before, nullptr);
  Log::clear();

  EXPECT_FALSE(loader.loadText(w, c.scene, "scenes/t.json", error)) << c.what;
  // Asked of each row, including those whose fault sits in a prefab file: the "broken prefab"
  // message must name both scenes/prefabs/broken.json and this scene.
  EXPECT_NE(error.find("scenes/t.json"), std::string::npos) << error;
  for (auto& part : c.parts) EXPECT_NE(error.find(part), std::string::npos) << c.what << ": missing '" << part << "' in\n" << error;
  // Nothing of the broken scene was built and the old scene is untouched.
  EXPECT_EQ(w.findPathAny("Before"), before);
  // Many of the broken scenes call their object "A", so a part built before the error was found
  // would turn up here.
  EXPECT_EQ(w.findPathAny("A"), nullptr);
  // Still 1: the failed load did not wake the old object a second time.
  EXPECT_EQ(before->getComponent<Probe>()->awakes, 1);
}

const std::vector<BrokenCase> kBroken = {
    {"bad JSON", "{\"objects\": [\n  {\"name\": \"A\",, }\n]}", {"bad JSON at line 2, column"}},
    {"truncated", "{\"objects\": [", {"bad JSON at line 1"}},
    {"not an object", "[1, 2]", {"must be an object"}},
    {"objects missing", R"({"scene": "t"})", {"\"objects\"", "required field left empty"}},
    {"unknown top key", R"({"objects": [], "extra": 1})", {"\"extra\"", "unknown key"}},
    {"object without name", R"({"objects": [ {"tag": "x"} ]})", {"objects[0].name", "required field left empty"}},
    {"unknown object key", R"({"objects": [ {"name": "A", "colour": 1} ]})", {"object \"A\"", "\"colour\"", "unknown key"}},
    {"bad layer", R"({"objects": [ {"name": "A", "layer": "Nope"} ]})", {"object \"A\"", "layer", "\"Nope\""}},
    {"layer out of range", R"({"objects": [ {"name": "A", "layer": 32} ]})", {"layer", "0..31", "the number 32"}},
    {"layer as an array", R"({"objects": [ {"name": "A", "layer": [[1]]} ]})", {"layer", "got an array"}},
    {"position out of range", R"({"objects": [ {"name": "A", "transform": {"position": [0, 1e39, 0]}} ]})",
     {"object \"A\"", "transform.position", "number out of range at [1]"}},
    {"position that overflows a pose", R"({"objects": [ {"name": "A", "transform": {"position": [3e38, 0, 0]}} ]})",
     {"transform.position", "out of range at [0]", "at most 1e7"}},
    {"a number beyond double", "{\"objects\": [\n {\"name\": \"A\", \"tag\": 1e309} ]}",
     {"bad JSON at line 2, column", "number overflow"}},
    {"key written twice", R"({"objects": [ {"name": "A", "tag": "x", "tag": "y"} ]})",
     {"objects[0].tag", "written twice"}},
    {"component key written twice", oneObject(R"({"type": "Probe", "count": 1, "count": 2})"),
     {"object \"A\"", "Probe.count", "written twice"}},
    {"transform key written twice", R"({"objects": [ {"name": "A", "transform": {"scale": [1, 1, 1], "scale": [2, 2, 2]}} ]})",
     {"transform.scale", "written twice"}},
    {"siblings of one name", R"({"objects": [ {"name": "P", "children": [ {"name": "C"}, {"name": "C"} ]} ]})",
     {"object \"P/C\"", "two objects side by side are called \"C\""}},
    {"roots of one name", R"({"objects": [ {"name": "A"}, {"name": "A"} ]})", {"object \"A\"", "side by side"}},
    {"a slash in a name", R"({"objects": [ {"name": "P", "children": [ {"name": "a/b"} ]} ]})",
     {"object \"P\"", "children[0].name", "holds \"/\""}},
    {"too many values", "{\"objects\": [], \"x\": [0" + [] {
       // The 0 already written plus 300,000 copies of ",0" make 300,001 elements, well over the
       // 200,000 values allowed. The key "x" is unknown as well, but the message asked for is the
       // one about the count.
       std::string t;
       for (int i = 0; i < 300000; ++i) t += ",0";
       return t;
     }() + "]}",
     {"more than 200000 values"}},
    {"bad transform", R"({"objects": [ {"name": "A", "transform": {"position": [1, 2]}} ]})",
     {"transform.position", "[x, y, z]"}},
    {"unknown transform key", R"({"objects": [ {"name": "A", "transform": {"skew": [1, 2, 3]}} ]})", {"transform.skew", "unknown field"}},
    {"unknown type", oneObject(R"({"type": "Nope"})"), {"object \"A\"", "unknown component type \"Nope\"", "no class of that name is registered"}},
    {"component without type", oneObject(R"({"count": 1})"), {"components[0].type", "required field left empty"}},
    {"type as a number", oneObject(R"({"type": 42})"),
     {"components[0].type", "expected the component's class name (a string), got an integer"}},
    {"unknown field", oneObject(R"({"type": "Probe", "bogus": 1})"), {"object \"A\"", "Probe.bogus", "unknown field"}},
    {"int as string", oneObject(R"({"type": "Probe", "count": "three"})"),
     {"Probe.count", "wrong value type", "expected an integer", "\"three\""}},
    {"fractional int", oneObject(R"({"type": "Probe", "count": 1.5})"), {"Probe.count", "expected an integer"}},
    {"int out of range", oneObject(R"({"type": "Probe", "count": 3000000000})"), {"Probe.count", "out of range"}},
    {"float out of range", oneObject(R"({"type": "Probe", "speed": 1e300})"), {"Probe.speed", "out of range"}},
    {"bool as int", oneObject(R"({"type": "Probe", "flag": 1})"), {"Probe.flag", "expected a bool"}},
    {"enabled not bool", oneObject(R"({"type": "Probe", "enabled": "yes"})"), {"Probe.enabled", "expected a bool"}},
    {"short vector", oneObject(R"({"type": "Probe", "v3": [1, 2]})"), {"Probe.v3", "[x, y, z]"}},
    {"bad colour", oneObject(R"({"type": "Probe", "colour": "#12345G"})"), {"Probe.colour", "#RRGGBB"}},
    {"array expected", oneObject(R"({"type": "Probe", "numbers": 3})"), {"Probe.numbers", "expected an array"}},
    {"bad array element", oneObject(R"({"type": "Probe", "numbers": [1, "x"]})"), {"Probe.numbers[1]", "expected an integer"}},
    {"unresolved object", oneObject(R"({"type": "Probe", "target": "HUD/Clock"})"),
     {"object \"A\"", "Probe.target", "\"HUD/Clock\"", "does not resolve"}},
    {"empty path", oneObject(R"({"type": "Probe", "target": ""})"), {"Probe.target", "empty path"}},
    {"reference not a string", oneObject(R"({"type": "Probe", "target": 5})"), {"Probe.target", "expected an object path"}},
    {"no such component", oneObject(R"({"type": "Probe", "other": "B"})"), {"Probe.other", "no Probe component on \"B\""}},
    {"component of other type", R"({"objects": [ {"name": "A", "components": [{"type": "Probe", "other": "B:Marker"}]},
                                                  {"name": "B", "components": [{"type": "Marker"}]} ]})",
     {"Probe.other", "is a Marker, not a Probe"}},
    {"unresolved in array", oneObject(R"({"type": "Probe", "list": ["B", "C"]})"), {"Probe.list[1]", "\"C\""}},
    {"required missing", oneObject(R"({"type": "Needy"})"), {"object \"A\"", "Needy.must", "required field left empty"}},
    {"required null", oneObject(R"({"type": "Needy", "must": null})"), {"Needy.must", "required field left empty"}},
    {"nested object path", R"({"objects": [ {"name": "HUD", "children": [ {"name": "Clock",
        "components": [{"type": "Probe", "count": false}]} ]} ]})",
     {"object \"HUD/Clock\"", "Probe.count"}},
    {"missing prefab", R"({"objects": [ {"prefab": "nope"} ]})", {"prefab \"nope\"", "file not found"}},
    {"prefab outside the folder", R"({"objects": [ {"prefab": "../tiny"} ]})", {"\"../tiny\"", "not a plain relative name"}},
    {"prefab containing itself", R"({"objects": [ {"prefab": "loop"} ]})", {"prefab \"loop\" contains itself"}},
    {"broken prefab", R"({"objects": [ {"prefab": "broken", "name": "X"} ]})",
     {"scenes/prefabs/broken.json", "object \"X\"", "Probe.count"}},
    {"override of a missing child", R"({"objects": [ {"prefab": "pad", "override": {"Nope:Probe": {"count": 1}}} ]})",
     {"override[\"Nope:Probe\"]", "no object \"Nope\""}},
    {"override of a missing component", R"({"objects": [ {"prefab": "pad", "override": {"Knob:Marker": {"id": 1}}} ]})",
     {"object \"Pad/Knob\"", "no Marker component"}},
    {"override of an unknown field", R"({"objects": [ {"prefab": "pad", "override": {"Probe": {"nope": 1}}} ]})",
     {"scenes/t.json", "Probe.nope", "unknown field"}},
    {"prefab with a bad child order", R"({"objects": [ {"prefab": "bad_slots", "children": [{"name": "C"}]} ]})",
     {"scenes/prefabs/bad_slots.json", "\"useChildren\"", "expected \"first\" or \"last\", got an integer"}},
    {"override adding a child with no name", R"({"objects": [ {"prefab": "pad", "name": "P", "override": {"Knob": {"children": [{"tag": "x"}]}}} ]})",
     {"object \"P/Knob\"", "children[0].name", "required field left empty"}},
    {"override adding an unknown component", R"({"objects": [ {"prefab": "pad", "name": "P", "override": {"Knob": {"components": [{"type": "Nope"}]}}} ]})",
     {"object \"P/Knob\"", "components[0]", "unknown component type \"Nope\""}},
    {"override of a child with an unknown key", R"({"objects": [ {"prefab": "pad", "name": "P", "override": {"Knob": {"colour": 1}}} ]})",
     {"object \"P/Knob\"", "override[\"Knob\"].colour", "unknown key"}},
    {"override with a wrong type", R"({"objects": [ {"prefab": "pad", "override": {"Knob:Probe": {"count": "x"}}} ]})",
     {"scenes/t.json", "object \"Pad/Knob\"", "Probe.count", "expected an integer"}},
};

// Makes one test for each row, numbered from 0 in table order, so a row put in the middle shifts
// the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Broken, SceneValidation, ::testing::ValuesIn(kBroken));

// A value nested 100,000 deep, wherever it is written, is refused while it is read.
const std::vector<BrokenCase> kDeep = {
    {"in a layer", R"({"objects": [ {"name": "A", "layer": )" + deep(100000) + "} ]}", {}},
    {"in a transform", R"({"objects": [ {"name": "A", "transform": {"position": )" + deep(100000) + "}} ]}", {}},
    {"in an int field", oneObject(R"({"type": "Probe", "count": )" + deep(100000) + "}"), {}},
    {"in a colour field", oneObject(R"({"type": "Probe", "colour": )" + deep(100000) + "}"), {}},
    {"in an array element", oneObject(R"({"type": "Probe", "numbers": [1, )" + deep(100000) + "]}"), {}},
    {"in a reference", oneObject(R"({"type": "Probe", "target": )" + deep(100000) + "}"), {}},
    {"in the children", R"({"objects": [ {"name": "A", "children": )" + deep(100000) + "} ]}", {}},
    {"in an override", R"({"objects": [ {"prefab": "pad", "override": {"Probe": {"count": )" + deep(100000) + "}}} ]})", {}},
    {"as nested objects", R"({"objects": [ {"name": "A", "tag": )" + [] {
       // The same depth made of objects instead of arrays; three rounds would give
       // {"a":{"a":{"a":1}}}. The closing braces must match the loop's count, or the text would
       // also be cut short.
       std::string t;
       for (int i = 0; i < 100000; ++i) t += "{\"a\":";
       return t + "1" + std::string(100000, '}');
     }() + "} ]}", {}},
};

// Takes over SetUp and the row type. It needs its own name because a TEST_P runs for the rows
// given to its suite, and these rows have a different check from those in kBroken.
class DeepValues : public SceneValidation {};

TEST_P(DeepValues, AreAnErrorNotACrash) {
  World w;
  SceneLoader& loader = installSceneLoader(w, MW_SCENE_FIXTURES);
  std::string error;
  EXPECT_FALSE(loader.loadText(w, GetParam().scene, "scenes/t.json", error));
  // No row holds a newline, so the line is 1 for them all; the column differs from row to row and
  // is left open. The rows' own parts lists are empty because this text serves for each.
  EXPECT_NE(error.find("scenes/t.json: values nested deeper than 100 levels at line 1, column"), std::string::npos)
      << error;
  // checkText takes no world, and must refuse the same depth by itself.
  EXPECT_FALSE(loader.checkText(GetParam().scene, "scenes/t.json", error));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeepValues, ::testing::ValuesIn(kDeep));

TEST(SceneValidationAll, EveryErrorOfAFileIsReported) {
  test::registerTestClasses();
  World w;
  SceneLoader& loader = installSceneLoader(w, MW_SCENE_FIXTURES);
  std::string error;
  // Three faults in one text: a string for the int count, a string for the float speed, and an
  // unknown type. Checking has to go on after the first to reach a count of 3.
  EXPECT_FALSE(loader.checkText(oneObject(R"({"type": "Probe", "count": "x", "speed": "y"}, {"type": "Nope"})"),
                                "scenes/t.json", error));
  EXPECT_EQ(loader.lastErrors().size(), 3u) << error;
}

TEST(SceneValidationAll, SceneNameMustMatchTheBuildList) {
  test::registerTestClasses();
  World w;
  SceneLoader& loader = installSceneLoader(w, MW_SCENE_FIXTURES);
  std::string error;
  // The last argument is the name the scene is expected to have. Calls without it accept another
  // name, as when the text named "t" is loaded as good.json below.
  EXPECT_FALSE(loader.loadText(w, R"({"scene": "level5", "objects": []})", "scenes/level4.json", error, "level4"));
  EXPECT_NE(error.find("\"level5\""), std::string::npos) << error;
}

TEST(SceneValidationAll, AMissingSceneFileNamesTheFile) {
  World w;
  SceneLoader& loader = installSceneLoader(w, MW_SCENE_FIXTURES);
  std::string error;
  // No classes are registered in this test, as there is no file whose components would need them.
  EXPECT_FALSE(loader.loadFile(w, loader.scenesDir() / "nothere.json", error));
  EXPECT_NE(error.find("scenes/nothere.json"), std::string::npos) << error;
  EXPECT_NE(error.find("not found"), std::string::npos) << error;
}

// Mangled scenes (bytes flipped, cut short, spliced) either load or fail with a message.
TEST(SceneValidationAll, MangledScenesNeverCrash) {
  test::registerTestClasses();
  const std::string good = R"({"scene": "t", "objects": [
    {"name": "A", "layer": "Water", "transform": {"position": [1, 2, 3], "scale": [1, 1, 1]},
     "components": [{"type": "Probe", "count": 3, "v3": [1, 2, 3], "colour": "#FF8800", "target": "B/C",
                     "list": ["B", null], "other": "B/C:Probe"}],
     "children": [{"prefab": "pad", "override": {"Knob:Probe": {"count": 4}, "Knob": {"active": false}}}]},
    {"name": "B", "children": [{"name": "C", "components": [{"type": "Probe"}, {"type": "Needy", "must": "A"}]}]},
    {"name": "Main Camera"}]})";
  World w;
  SceneLoader& loader = installSceneLoader(w, MW_SCENE_FIXTURES);
  std::string error;
  // The unedited text must load first; otherwise the mangled ones could all fail for one common
  // reason and the loop would show nothing.
  ASSERT_TRUE(loader.loadText(w, good, "good.json", error)) << error;
  // The seed is fixed, so a failure comes back when the same build is run again.
  std::mt19937 rng(1234);
  // Mostly characters that mean something in JSON, so that many edits stay close to valid text and
  // get past the first character.
  const char alphabet[] = "{}[]\",:0123456789.-eE truefalsnul#/ABCxyz\\\n";
  for (int i = 0; i < 3000; ++i) {
    std::string s = good;
    int edits = 1 + static_cast<int>(rng() % 4);
    // The text can become empty on the way, and rng() % s.size() would then divide by zero.
    for (int e = 0; e < edits && !s.empty(); ++e) {
      std::size_t at = rng() % s.size();
      switch (rng() % 4) {
        // The -1 leaves out the zero that ends the string literal.
        case 0: s[at] = alphabet[rng() % (sizeof(alphabet) - 1)]; break;
        // Takes out 1 to 8 characters; erase stops at the end of the text if fewer are left.
        case 1: s.erase(at, 1 + rng() % 8); break;
        // Copies a piece of 1 to 20 characters from anywhere in the text to this place, which can
        // double keys, braces or whole values.
        case 2: s.insert(at, s.substr(rng() % s.size(), 1 + rng() % 20)); break;
        // at is less than the size, so this only shortens; at 0 it empties the text and ends the
        // loop.
        case 3: s.resize(at); break;
      }
    }
    // Without this, a message left from an earlier round could pass for the one this round must
    // give.
    error.clear();
    // The world is shared by the 3000 rounds, so each load meets whatever the last successful one
    // left there. Either result is accepted; only a failure without a message counts as wrong.
    bool ok = loader.loadText(w, s, "mangled.json", error);
    if (!ok) {
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(BuildList, TheGamesListHasEighteenScenes) {
  std::vector<SceneEntry> list;
  std::string error;
  // The path climbs four folders from the fixtures to reach the list the game itself uses, not the
  // two-entry list of the fixtures.
  ASSERT_TRUE(SceneLoader::readBuildList(std::filesystem::path(MW_SCENE_FIXTURES) / "../../../../scenes/build_list.json",
                                         list, error))
      << error;
  // An ASSERT, because the lines below index up to entry 17.
  ASSERT_EQ(list.size(), 18u);
  EXPECT_EQ(list[0].name, "menu");
  EXPECT_EQ(list[1].name, "shop");
  EXPECT_EQ(list[2].name, "levelselection");
  // From entry 3 on, position, index and number in the name agree: entry 3 is "level3" in
  // "level3.json", and the last, 17, is "level17". Inserting a scene before them would break this.
  for (int i = 3; i < 18; ++i) {
    EXPECT_EQ(list[static_cast<std::size_t>(i)].index, i);
    EXPECT_EQ(list[static_cast<std::size_t>(i)].name, "level" + std::to_string(i));
    EXPECT_EQ(list[static_cast<std::size_t>(i)].file, "level" + std::to_string(i) + ".json");
  }
}

TEST(BuildList, FilesOutsideTheScenesFolderAreRefused) {
  // Four ways to be refused: climbing at the start, an absolute path, climbing in the middle
  // ("a/../../b.json" enters one folder and leaves two), and no name at all.
  for (const char* file : {"../../etc/passwd", "/etc/passwd", "a/../../b.json", ""}) {
    EXPECT_FALSE(isSafeRelativeName(file)) << file;
  }
  // A slash alone is no reason to refuse: subfolders are allowed.
  EXPECT_TRUE(isSafeRelativeName("vehicles/roller"));
  EXPECT_TRUE(isSafeRelativeName("level4.json"));
}

}  // namespace
}  // namespace mw
