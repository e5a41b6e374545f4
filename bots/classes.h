#pragma once

namespace mw {

/// Registers every level's bot under its scene name (`--bot`, the level tests).
void registerBotsClasses();

}  // namespace mw
