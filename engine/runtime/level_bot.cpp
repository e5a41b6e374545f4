/*
 * Keeps a process-wide table from scene name to bot factory behind one mutex.
 */
#include "engine/runtime/level_bot.h"

#include <map>
#include <mutex>

namespace mw {
namespace {
std::mutex gMutex;
// A static local is built on first use, so registering during static initialisation works.
std::map<std::string, LevelBotFactory, std::less<>>& bots() {
  static std::map<std::string, LevelBotFactory, std::less<>> m;
  return m;
}
}  // namespace

void registerLevelBot(std::string sceneName, LevelBotFactory factory) {
  std::lock_guard lock(gMutex);
  bots()[std::move(sceneName)] = std::move(factory);
}

std::unique_ptr<LevelBot> makeLevelBot(std::string_view sceneName) {
  std::lock_guard lock(gMutex);
  auto it = bots().find(sceneName);
  // The factory runs with gMutex held, so it must not call back into these functions.
  return it == bots().end() || !it->second ? nullptr : it->second();
}

std::vector<std::string> levelBotScenes() {
  std::lock_guard lock(gMutex);
  std::vector<std::string> out;
  for (auto& [n, _] : bots()) out.push_back(n);
  return out;
}

}  // namespace mw
