// The timing probe on a small scene: it counts only while standing at x = 0, y = 0, logs its
// time every frame, and takes the destination cube's entry.
#include "engine/scene/scene_loader.h"
#include "levelflow/calculateTime.h"
#include "tests/support/level_flow_test.h"

namespace mw::test {
namespace {

using CalculateTimeTest = LevelFlowTest;

constexpr const char* kProbeScene = R"({"scene": "probe", "objects": [
  {"name": "Probe", "transform": {"position": [0, 0, 5]}, "components": [
    {"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true},
    {"type": "calculateTime"}]},
  {"name": "Aside", "transform": {"position": [0.5, 0, -20]}, "components": [{"type": "calculateTime"}]},
  {"name": "desCube", "transform": {"position": [0, 0, 15]}, "components": [
    {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
  {"name": "truck", "transform": {"position": [0, 0, -5]}, "components": [
    {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]}
]})";

TEST_F(CalculateTimeTest, CountsAtTheOriginLogsEveryFrameAndTakesTheDestinationCube) {
  frames(30);  // the probe starts from the time since the game started
  SceneLoader loader{"."};
  std::string error;
  ASSERT_TRUE(loader.loadText(world(), kProbeScene, "probe.json", error)) << error;
  auto* probe = world().findPath("Probe")->getComponent<calculateTime>();
  auto* aside = world().findPath("Aside")->getComponent<calculateTime>();
  Log::clear();
  frames(60);
  const float created = 31 * kDt;  // the creation call comes in the first frame after the load
  EXPECT_NEAR(probe->timer, created + 60 * kDt, 1e-4);
  EXPECT_NEAR(aside->timer, created, 1e-4);  // off the origin by half a unit: held
  std::size_t timeLines = 0;
  for (const auto& line : Log::recent()) timeLines += line.rfind("time = ", 0) == 0;
  EXPECT_EQ(timeLines, 120u);
  EXPECT_EQ(Log::count("time = " + formatFloat(aside->timer)), 60u);

  // Something else drives through: ignored. The destination cube: one line, and the time of the
  // physics step that saw it enter.
  for (const char* visitor : {"truck", "desCube"}) {
    GameObject* v = world().findPath(visitor);
    const float before = probe->timer;
    Log::clear();
    v->transform().setPosition({0, 0, 5});
    frames(3);
    const float gained = probe->timer - before;
    EXPECT_EQ(Log::count("Yes....."), std::string(visitor) == "desCube" ? 1u : 0u) << visitor;
    const float entry = std::string(visitor) == "desCube" ? world().time().fixedDeltaTime : 0;
    EXPECT_NEAR(gained, 3 * kDt + entry, 1e-4) << visitor;
    v->transform().setPosition({0, 0, 30});
    frames(3);
  }
}

}  // namespace
}  // namespace mw::test
