#pragma once
// A small scene of a task behaviour, loaded under a chosen level number: the scene is
// written with a one-entry build list to a folder of its own, since the level number is
// the build index of the loaded scene. The scene is named "task".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"

namespace mw::test {

inline std::unique_ptr<Runtime> loadTaskScene(const std::string& json, int levelNumber) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                              ("task_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                               std::to_string(levelNumber));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "build_list.json")
      << R"({"scenes":[{"index":)" << levelNumber << R"(,"name":"task","file":"task.json"}]})";
  std::ofstream(dir / "task.json") << json;
  resetLevelState();
  RuntimeOptions o;
  o.scenesDir = dir;
  auto rt = std::make_unique<Runtime>(o);
  EXPECT_TRUE(rt->loadScene(levelNumber)) << rt->lastError();
  return rt;
}

}  // namespace mw::test
