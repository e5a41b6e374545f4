#include "levelflow/TouchText.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/renderers.h"
#include "engine/ui/ui.h"
#include "levelflow/HintWhileActive.h"

namespace mw {

void TouchText::describe(ClassBuilder<TouchText>& c) { c.field("text", &TouchText::text); }

// Every load call on an object comes before its enable calls, so a hint is changed before
// it is first said.
void TouchText::awake() {
  if (text.empty() || world().platform() != kPlatformAndroid) return;
  GameObject& o = gameObject();
  if (auto* t = o.getComponent<Text>()) t->text = text;
  else if (auto* mesh = o.getComponent<TextMesh>()) mesh->text = text;
  else if (auto* hint = o.getComponent<HintWhileActive>()) hint->text = text;
  else throw MissingReference("Text");
}

}  // namespace mw
