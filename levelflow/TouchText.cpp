#include "levelflow/TouchText.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace mw {

void TouchText::describe(ClassBuilder<TouchText>& c) { c.field("text", &TouchText::text); }

void TouchText::awake() {
  if (text.empty() || world().platform() != kPlatformAndroid) return;
  gameObject().require<Text>().text = text;
}

}  // namespace mw
