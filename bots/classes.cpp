/*
 * Ties the scene names level3 to level7 to factories. A bot is built only when its factory is
 * called, so each one starts with its stage, timers and win flag at their initial values.
 */
#include "bots/classes.h"

#include <memory>

#include "bots/Level3Bot.h"
#include "bots/Level4Bot.h"
#include "bots/Level5Bot.h"
#include "bots/Level6Bot.h"
#include "bots/Level7Bot.h"
#include "engine/runtime/level_bot.h"

namespace mw {

void registerLevelBots() {
  registerLevelBot("level3", [] { return std::make_unique<Level3Bot>(); });
  registerLevelBot("level4", [] { return std::make_unique<Level4Bot>(); });
  registerLevelBot("level5", [] { return std::make_unique<Level5Bot>(); });
  registerLevelBot("level6", [] { return std::make_unique<Level6Bot>(); });
  registerLevelBot("level7", [] { return std::make_unique<Level7Bot>(); });
}

}  // namespace mw
