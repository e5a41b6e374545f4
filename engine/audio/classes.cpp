/*
 * Enters both audio components in the class registry under their class names.
 */
#include "engine/audio/classes.h"

namespace mw {

void registerAudioClasses() {
  ClassRegistry::instance().add<AudioSource>();
  ClassRegistry::instance().add<AudioListener>();
}

}  // namespace mw
