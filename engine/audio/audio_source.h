#pragma once
// Audio sources and the listener; clips are WAV files under assets/sounds.
//
// Whether a source is playing is decided by the engine, not by the sound device: the clip
// plays for its length divided by the pitch, in the world's real time. So a run with no
// device (the silent backend) behaves exactly like one with sound, frame for frame.
#include <memory>
#include <string>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class AudioSource : public Component {
  MW_CLASS(AudioSource)
 public:
  static void describe(ClassBuilder<AudioSource>& c);
  bool wantsFrameCalls() const override { return false; }
  AudioSource();
  ~AudioSource() override;

  std::string clip;  // "engine" -> assets/sounds/engine.wav
  float volume = 1;
  float pitch = 1;   // speed of playback; 0 holds the clip (silent), a negative pitch counts as its size
  bool loop = false;
  bool playOnAwake = false;
  float minDistance = 1;
  float maxDistance = 500;  // linear roll-off between the two
  float spatialBlend = 0;   // 0: heard the same everywhere; 1: placed in the world with the roll-off

  /// Does nothing when the clip already plays (a one-shot does not count).
  void play();
  /// Starts after `seconds` of real time; not playing until then.
  void playDelayed(float seconds);
  /// Layers a clip over whatever plays.
  void playOneShot(const std::string& clip, float volumeScale = 1);
  void stop();
  /// True while the clip or a one-shot plays.
  bool isPlaying() const;
  /// One-shots this source has started since it was made (sounds are counted, not heard, in tests).
  int oneShotsStarted() const;

  /// Seconds into the clip (0 when not playing).
  float time() const;
  /// The roll-off at `distance` from the listener: 1 up to minDistance, 0 from maxDistance.
  float distanceGain(float distance) const;

  void awake() override;
  void onDisable() override;
  void onDestroy() override;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

class AudioListener : public Component {
  MW_CLASS(AudioListener)
 public:
  static void describe(ClassBuilder<AudioListener>& c);
  bool wantsFrameCalls() const override { return false; }
};

/// A silent backend keeps the same state when there is no device (one log line).
void installAudio(World& world, bool silent);
void registerAudioClasses();

}  // namespace mw
