#pragma once
// Registers the audio components with the class registry.
#include "engine/audio/audio_source.h"
