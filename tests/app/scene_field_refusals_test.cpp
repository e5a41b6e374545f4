// Values of the game's scene fields that make no sense are refused at load, naming the
// file, the object and the field: numbers out of their range, and names of sounds, images,
// tags and objects that resolve to nothing.
#include <gtest/gtest.h>

#include <string>

#include "app/game_classes.h"
#include "engine/runtime/runtime.h"

namespace mw {
namespace {

struct Refusal {
  const char* type;
  const char* field;
  const char* value;
  const char* why;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.type << "." << r.field << " = " << r.value; }

class SceneFieldRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(SceneFieldRefusals, NameFileObjectAndField) {
  const Refusal& r = GetParam();
  registerGameClasses();
  Runtime rt;
  const std::string scene = std::string(R"({ "scene": "refusal", "objects": [ { "name": "Thing", "components": [ { "type": ")") +
                            r.type + "\", \"" + r.field + "\": " + r.value + " } ] } ] }";
  ASSERT_FALSE(rt.loadSceneJson(scene, "refusal.json"));
  for (const std::string& part : {std::string("refusal.json"), std::string("\"Thing\""),
                                 std::string(r.type) + "." + r.field, std::string(r.why)})
    EXPECT_NE(rt.lastError().find(part), std::string::npos) << "no " << part << " in: " << rt.lastError();
}

INSTANTIATE_TEST_SUITE_P(
    NegativeValues, SceneFieldRefusals,
    ::testing::Values(Refusal{"GuideArrow", "goalCount", "-1", "must be 0 or more, got -1"},
                      Refusal{"GuideArrow", "turnCost", "-2.5", "must be 0 or more, got -2.5"},
                      Refusal{"GuideArrow", "height", "-4", "must be 0 or more, got -4"},
                      Refusal{"VehicleFollowCamera", "distance", "-6", "must be 0 to 1e+06, got -6"},
                      Refusal{"VehicleFollowCamera", "height", "-2", "must be 0 to 1e+06, got -2"},
                      Refusal{"VehicleFollowCamera", "rotationDamping", "-3", "must be 0 to 1e+06, got -3"},
                      Refusal{"VehicleFollowCamera", "lookAhead", "-1", "must be 0 to 1e+06, got -1"},
                      Refusal{"CarController", "enginePower", "-1000", "must be 0 or more, got -1000"},
                      Refusal{"CarController", "maxSteer", "61", "must be 0 to 60, got 61"},
                      Refusal{"VehicleCameraSettings", "distance", "-6", "must be 0 to 1e+06, got -6"},
                      Refusal{"VehicleCameraSettings", "height", "-2", "must be 0 to 1e+06, got -2"},
                      Refusal{"detectCollision", "tag", "-1", "must be 0 or more, got -1"},
                      Refusal{"Rigidbody", "inertiaTensor", "[1, -2, 1]", "takes no negative moment of inertia"}),
    [](const auto& info) { return std::string(info.param.type) + "_" + info.param.field; });

INSTANTIATE_TEST_SUITE_P(
    NamesOfNothing, SceneFieldRefusals,
    ::testing::Values(Refusal{"CarController", "sound_carIdle", "\"engin\"", "names no sound: \"engin\""},
                      Refusal{"CarController", "sound_raceUp", "\"nope\"", "names no sound: \"nope\""},
                      Refusal{"CarController", "hornSound", "\"hron\"", "names no sound: \"hron\""},
                      Refusal{"CarController", "gearForward", "\"gear\"", "names no image: \"gear\""},
                      Refusal{"CarController", "gearReverse", "\"gear\"", "names no image: \"gear\""},
                      Refusal{"CarController", "joyForward", "\"joy\"", "names no image: \"joy\""},
                      Refusal{"CarController", "joyReverse", "\"joy\"", "names no image: \"joy\""},
                      Refusal{"GuideArrow", "goalTag", "\"rods\"", "no object in the scene is tagged \"rods\""},
                      Refusal{"GuideArrow", "goalPrefix", "\"mound\"", "no object in the scene is named \"mound1\""},
                      Refusal{"GuideArrow", "doneSound", "\"gaol\"", "names no sound: \"gaol\""},
                      Refusal{"fixBlocks", "fixImage", "\"fixed\"", "names no image: \"fixed\""},
                      Refusal{"fixBlocks", "unFixImage", "\"unfixed\"", "names no image: \"unfixed\""},
                      Refusal{"Missions", "clip", "\"typed\"", "names no sound: \"typed\""}),
    [](const auto& info) { return std::string(info.param.type) + "_" + info.param.field; });

}  // namespace
}  // namespace mw
