#pragma once
// The audio facility: the sound device (or none), clip files and the per-frame bookkeeping
// of every source. Behaviours use AudioSource; the app and tests use this.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/wav.h"
#include "engine/core/engine_system.h"

namespace mw {

/// The folder of the clip files. Set by the app; otherwise MARLOWICK_ASSETS/sounds,
/// MARLOWICK_SOURCE_DIR/assets/sounds or ./assets/sounds.
void setSoundFolder(const std::filesystem::path& folder);
std::filesystem::path soundFolder();
/// Whether the clip file of `name` is there; true when the sounds folder itself is missing
/// (a tree without assets cannot tell).
bool clipExists(std::string_view name);
/// The decoded clip `name` (cached); nullptr when missing or broken (logged once per name).
std::shared_ptr<const WavClip> loadClip(std::string_view name);
/// Forgets cached clips and reported names (tests).
void clearClipCache();

class AudioSystem : public EngineSystem {
 public:
  SystemSlot slot() const override { return SystemSlot::Audio; }
  /// Opens the default device unless `silent`; with no device it goes silent (one log line).
  explicit AudioSystem(bool silent);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// True when no sound reaches a device.
  bool silent() const;
  std::string deviceName() const;
  /// What the sound is: the device opened, or that sound is off and why (the line logged at start).
  const std::string& status() const { return status_; }
  /// Silences every source at once (the player's sound switch); sources keep playing unheard.
  void setMuted(bool muted);
  bool muted() const { return muted_; }
  /// Sources currently known (tests, the F3 overlay).
  std::size_t sourceCount() const;

  void beginFrame(World& world) override;
  void endFrame(World& world) override;

  // used by AudioSource
  void add(const std::shared_ptr<AudioSource::Impl>& source);
  struct Device;
  Device* device() const { return device_.get(); }

 private:
  std::unique_ptr<Device> device_;
  std::string status_;
  bool muted_ = false;
  std::vector<std::weak_ptr<AudioSource::Impl>> sources_;
};

}  // namespace mw
