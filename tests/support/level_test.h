#pragma once
// The fixture every level test starts from: the game's classes, the level state as at a
// fresh start, a runtime with every engine facility (settings in memory, fixed time step)
// and an empty log; the level state is reset again afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/game_classes.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "levelflow/LevelState.h"

namespace mw::test {

class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerGameClasses();
    resetLevelState();
    Log::clear();
    rt_ = std::make_unique<Runtime>(options());
  }
  void TearDown() override {
    rt_.reset();
    resetLevelState();
  }
  /// Override for another platform or time step.
  virtual RuntimeOptions options() const { return {}; }

  Runtime& rt() { return *rt_; }
  World& world() { return rt_->world(); }
  /// Loads a scene by build index or name; a failed load fails the test with its message.
  void load(int index) { ASSERT_TRUE(rt_->loadScene(index)) << rt_->lastError(); }
  void load(std::string_view name) { ASSERT_TRUE(rt_->loadScene(name)) << rt_->lastError(); }

  // ---- the log recorder ----
  static bool logged(std::string_view line) { return Log::contains(line); }
  static std::size_t loggedTimes(std::string_view line) { return Log::count(line); }
  /// True when some kept line contains `text`.
  static bool loggedContaining(std::string_view text) {
    for (auto& l : Log::recent())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  std::unique_ptr<Runtime> rt_;
};

}  // namespace mw::test
