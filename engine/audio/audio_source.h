#pragma once
// Audio sources and the listener; clips are WAV files under assets/sounds.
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

  std::string clip;  // "engine" -> assets/sounds/engine.wav
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = false;
  float minDistance = 1;
  float maxDistance = 500;  // linear roll-off between the two

  /// Does nothing when already playing.
  void play();
  /// Starts after `seconds` of real time; not playing until then.
  void playDelayed(float seconds);
  /// Layers a clip over whatever plays.
  void playOneShot(const std::string& clip, float volumeScale = 1);
  void stop();
  bool isPlaying() const;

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
