#pragma once
// Shared between the source and the system: the logical voices and their device handles.
#include <AL/al.h>
#include <AL/alc.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"

namespace mw {

struct AudioSystem::Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::string name;
  std::map<std::string, ALuint, std::less<>> buffers;
  /// The buffer for a clip (made on first use); 0 if the clip cannot be loaded.
  ALuint buffer(const std::string& clip);
  ~Device();
};

/// One playing clip: the engine's own clock of it, and the device's source when there is one.
struct Voice {
  std::string clip;
  double length = 0;  // seconds at pitch 1
  double playhead = 0;
  float volumeScale = 1;
  ALuint al = 0;
};

struct AudioSource::Impl {
  AudioSource* owner = nullptr;
  AudioSystem* system = nullptr;  // null when audio is not installed or already gone
  double lastRealTime = -1;
  bool playing = false;
  Voice main;
  bool pending = false;
  double startAt = 0;
  std::vector<Voice> oneShots;
  int oneShotsStarted = 0;

  /// Brings the clock up to `now` (real seconds), ending finished clips.
  void advance(double now);
  bool startVoice(Voice& v, const std::string& clip, float volumeScale);
  void stopVoice(Voice& v);
  void syncVoice(Voice& v, bool looping, vec3 listener);
  void sync(vec3 listener);
  void releaseDevice();
  ~Impl();
};

}  // namespace mw
