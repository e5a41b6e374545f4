#include "frontend/BgSoundScript.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace mw {

Ref<GameObject> BgSoundScript::survivor{"survivor"};

void BgSoundScript::describe(ClassBuilder<BgSoundScript>& c) {
  c.classState(&BgSoundScript::survivor, Ref<GameObject>{"survivor"});
}

void BgSoundScript::start() {
  GameObject* first = survivor.get();
  if (first && first != &gameObject()) {
    // Every return to the menu would otherwise stack one more looping copy of the music.
    if (auto* source = gameObject().getComponent<AudioSource>()) source->stop();
    world().destroy(&gameObject());
    return;
  }
  survivor = &gameObject();
  gameObject().dontDestroyOnLoad();
}

}  // namespace mw
