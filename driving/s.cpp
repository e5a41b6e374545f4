/*
 * Restarts the clip once it has ended, since play ignores a clip that is already playing.
 */
#include "driving/s.h"

#include "engine/audio/audio_source.h"

namespace mw {

void s::update() { gameObject().require<AudioSource>().play(); }

}  // namespace mw
