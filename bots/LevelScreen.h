#pragma once
// What every level bot reads off the screen the same way a player does: the mission panel
// still up, and the success panel shown.
#include "engine/runtime/object_lookup.h"

namespace mw {

class Runtime;
class World;

/// True while the success panel of the main camera's dialogs is showing.
bool successShown(World& w, ObjectLookup& find);

/// Presses START on the mission panel while it is up, again every 30 frames when a press
/// did not land.
class StartButton {
 public:
  /// True while the panel is still up (the bot waits).
  bool stillBriefing(Runtime& rt, ObjectLookup& find);

 private:
  int retry_ = 0;
};

}  // namespace mw
