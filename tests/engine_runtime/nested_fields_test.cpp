// Fields that hold nested values (materials, button arguments, animation clips) and the
// camera offsets: read through the scene's field reader, so a bad part names its place, a
// deep value is refused while it is read, and a value that would break a pose is refused.
#include <gtest/gtest.h>

#include "engine/render/renderers.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"

namespace mw {
namespace {

// The brackets balance, so the text is valid JSON and depth is the one reason to refuse it. At
// 100000 levels a reader that recursed without a limit could run out of stack.
std::string deep(std::size_t n) { return std::string(n, '[') + std::string(n, ']'); }

std::string sceneWith(const std::string& component) {
  return R"({"objects": [ {"name": "Thing", "components": [{"type": "RectTransform"}, )" + component + "]} ]}";
}

// Each entry of parts must occur somewhere in the error. Their order and the words between them
// are left open, so a message can be reworded around them.
struct Case {
  const char* what;
  std::string component;
  std::vector<std::string> parts;
};

class NestedFields : public ::testing::TestWithParam<Case> {};

TEST_P(NestedFields, NameWhereTheValueIsWrong) {
  Runtime rt;
  // The second argument is the name the scene goes by in messages; the "material deep" case looks
  // for it.
  EXPECT_FALSE(rt.loadSceneJson(sceneWith(GetParam().component), "t.json"));
  for (auto& part : GetParam().parts) EXPECT_NE(rt.lastError().find(part), std::string::npos) << rt.lastError();
}

// The expected paths show the form of a place: component, field, then keys and list indexes, as in
// Animation.clips[0].tracks[0].keys[0].position. The camera distance 3.4e38 still fits in a float,
// so it takes a range check to refuse it; a test for infinity would let it through.
INSTANTIATE_TEST_SUITE_P(
    Fields, NestedFields,
    ::testing::Values(
        Case{"material colour", R"({"type": "MeshRenderer", "mesh": "box", "material": {"color": "#zz0000"}})",
             {"object \"Thing\"", "MeshRenderer.material.color", "#RRGGBB"}},
        Case{"material key", R"({"type": "MeshRenderer", "mesh": "box", "material": {"colour": "#FF0000"}})",
             {"MeshRenderer.material.colour", "unknown material key"}},
        Case{"material nested", R"({"type": "MeshRenderer", "mesh": "box", "material": {"texture": [[["a"]]]}})",
             {"MeshRenderer.material.texture", "expected a string, got an array"}},
        Case{"material twice", R"({"type": "MeshRenderer", "mesh": "box", "material": {"lit": true, "lit": false}})",
             {"MeshRenderer.material.lit", "written twice"}},
        Case{"material deep", R"({"type": "MeshRenderer", "mesh": "box", "material": )" + deep(100000) + "}",
             {"t.json", "nested deeper than 100 levels at line 1"}},
        Case{"argument nested", R"({"type": "Button", "onClick": "x", "argument": [[1]]})",
             {"Button.argument", "expected a number, true/false or a string"}},
        Case{"argument deep", R"({"type": "Button", "onClick": "x", "argument": )" + deep(100000) + "}",
             {"nested deeper than 100 levels"}},
        Case{"clip name", R"({"type": "Animation", "clips": [{"name": {"a": 1}}]})",
             {"Animation.clips[0].name", "expected a string"}},
        Case{"clip key", R"({"type": "Animation", "clips": [{"name": "a", "speed": 2}]})",
             {"Animation.clips[0].speed", "unknown key"}},
        Case{"clip position", R"({"type": "Animation", "clips": [{"name": "a", "tracks": [{"keys": [{"time": 0, "position": [1e30, 0, 0]}]}]}]})",
             {"Animation.clips[0].tracks[0].keys[0].position", "out of range"}},
        Case{"clip deep", R"({"type": "Animation", "clips": [{"name": "a", "tracks": )" + deep(100000) + "}]}",
             {"nested deeper than 100 levels"}},
        Case{"camera distance", R"({"type": "VehicleFollowCamera", "distance": 3.4e38})",
             {"VehicleFollowCamera.distance", "must be 0 to 1e+06, got 3.4e+38"}},
        Case{"camera settings height", R"({"type": "VehicleCameraSettings", "height": -1e9})",
             {"VehicleCameraSettings.height", "must be 0 to 1e+06, got -1e+09"}}),
    [](const auto& info) {
      // GoogleTest does not accept spaces in the name of a parameterised test, so they become
      // underscores. The names must also be unique, so no two cases may have the same text in
      // what.
      std::string n = info.param.what;
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

TEST(NestedFieldsRead, MaterialsArgumentsAndClipsArrive) {
  Runtime rt;
  // Covers the accepted forms: a material as an object or as a bare colour string, a colour as a
  // list, a number as a button's argument, and a clip with two keys.
  ASSERT_TRUE(rt.loadSceneJson(R"({"objects": [
    {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "box",
                                    "material": {"color": [1, 0, 0], "lit": false, "texture": "steering"}}]},
    {"name": "Flat", "components": [{"type": "MeshRenderer", "mesh": "box", "material": "#00FF0080"}]},
    {"name": "Button", "components": [{"type": "RectTransform"}, {"type": "Button", "onClick": "x", "argument": 2.5}]},
    {"name": "Arm", "components": [{"type": "Animation",
      "clips": [{"name": "up", "length": 1, "tracks": [{"keys": [{"time": 0, "position": [0, 0, 0]}, {"time": 1, "position": [0, 2, 0]}]}]}]}]}
  ]})",
                               "t.json"))
      << rt.lastError();
  const Material& m = rt.world().findPath("Box")->getComponent<MeshRenderer>()->material;
  // A colour list of three numbers gets an alpha of 1.
  EXPECT_EQ(m.color, vec4(1, 0, 0, 1));
  EXPECT_FALSE(m.lit);
  EXPECT_EQ(m.texture, "steering");
  // The last two digits of #00FF0080 are the alpha: hex 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(rt.world().findPath("Flat")->getComponent<MeshRenderer>()->material.color.a, 128 / 255.0f, 1e-6f);
  const Arg& a = rt.world().findPath("Button")->getComponent<Button>()->argument;
  // The type is asserted first because std::get on a variant that holds another type throws, which
  // would hide the plain failure message.
  ASSERT_TRUE(std::holds_alternative<float>(a));
  EXPECT_FLOAT_EQ(std::get<float>(a), 2.5f);
}

}  // namespace
}  // namespace mw
