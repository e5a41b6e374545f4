#include "bots/classes.h"

#include "bots/BotBase.h"

namespace mw {

// Each bot registers itself in its own file (a BotRegistrar); this hands them all over.
void registerBotsClasses() { BotRegistrations::installAll(); }

}  // namespace mw
