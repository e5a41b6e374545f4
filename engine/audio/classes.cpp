/*
 * Registers the audio components and has sound names in scene fields checked by clipExists.
 */
#include "engine/audio/classes.h"

#include "engine/audio/audio_system.h"

namespace mw {

void registerAudioClasses() {
  ClassRegistry::instance().add<AudioSource>();
  ClassRegistry::instance().add<AudioListener>();
  ClassRegistry::instance().setNameCheck(Names::Sound, clipExists);
}

}  // namespace mw
