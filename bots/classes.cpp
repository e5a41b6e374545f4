#include "bots/classes.h"

#include <memory>

#include "bots/Level4Bot.h"
#include "engine/runtime/level_bot.h"

namespace mw {

void registerLevelBots() {
  registerLevelBot("level4", [] { return std::make_unique<Level4Bot>(); });
}

}  // namespace mw
