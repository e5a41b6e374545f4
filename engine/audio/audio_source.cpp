/*
 * Keeps each source's playback as a clock in real seconds and mirrors it onto an OpenAL source
 * when a device exists. Calls that start, stop or query playback go through ready(), which joins
 * the world's AudioSystem on first use and brings the clock up to now. The system then advances
 * the clocks and uses sync() to pass pitch, gain and position to the device. Playing state is
 * taken from the playhead and not read back from OpenAL.
 */
#include <algorithm>
#include <cmath>

#include "engine/audio/audio_internal.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace mw {
namespace {

// A pitch this close to 0 holds the clip; the device is given a tiny rate and no gain.
constexpr float kStillPitch = 1e-3f;

double realNow(const Component& c) { return c.world().time().realtimeSinceStartup; }

}  // namespace

void AudioSource::Impl::advance(double now) {
  // The first call only sets the starting time, so dt is 0; a repeat at the same time adds
  // nothing.
  if (lastRealTime < 0) lastRealTime = now;
  const double dt = std::max(0.0, now - lastRealTime);
  lastRealTime = now;
  double mainDt = dt;
  const double rate = std::abs(owner->pitch);
  // The clip name is read when the delay runs out, not when playDelayed was called. With startAt
  // 10.00 and now 10.05 the clip begins 0.05 s in, whatever dt is; if it cannot be loaded the
  // request is dropped.
  if (pending && now >= startAt) {
    pending = false;
    if (startVoice(main, owner->clip, 1)) {
      playing = true;
      mainDt = now - startAt;  // only the time since it started counts
    }
  }
  if (playing) {
    main.playhead += mainDt * rate;
    if (main.playhead >= main.length) {
      // A long step may pass several loops: length 2 and playhead 5.3 give 1.3. A clip of length 0
      // is stopped even when looping, since fmod by 0 is not a number.
      if (owner->loop && main.length > 0) {
        main.playhead = std::fmod(main.playhead, main.length);
      } else {
        stopVoice(main);
        playing = false;
      }
    }
  }
  for (Voice& v : oneShots) v.playhead += dt * rate;
  std::erase_if(oneShots, [this](Voice& v) {
    if (v.playhead < v.length) return false;
    // A Voice does not free its OpenAL source by itself, so this has to run before the entry is
    // erased.
    stopVoice(v);
    return true;
  });
}

bool AudioSource::Impl::startVoice(Voice& v, const std::string& clip, float volumeScale) {
  auto data = clip.empty() ? nullptr : loadClip(clip);
  if (!data) return false;
  v.clip = clip;
  v.length = data->seconds();
  v.playhead = 0;
  v.volumeScale = volumeScale;
  if (system && system->device()) {
    ALuint buffer = system->device()->buffer(clip);
    if (buffer) {
      alGenSources(1, &v.al);
      if (alGetError() != AL_NO_ERROR) {
        v.al = 0;  // out of device voices: the clip still "plays" for the engine's clock
      } else {
        alSourcei(v.al, AL_BUFFER, ALint(buffer));
        // Set before alSourcePlay so the clip does not begin with OpenAL's defaults. The listener
        // counts as at the origin until endFrame syncs; only the main voice may loop.
        syncVoice(v, &v == &main && owner->loop, vec3(0));
        alSourcePlay(v.al);
      }
    }
  }
  return true;
}

void AudioSource::Impl::stopVoice(Voice& v) {
  if (v.al) {
    alSourceStop(v.al);
    alDeleteSources(1, &v.al);
    v.al = 0;
  }
  v.playhead = 0;
}

void AudioSource::Impl::syncVoice(Voice& v, bool looping, vec3 listener) {
  if (!v.al) return;
  const AudioSource& s = *owner;
  float rate = std::abs(s.pitch);
  float gain = std::clamp(s.volume, 0.f, 1.f) * v.volumeScale;
  vec3 p = s.transform().position();
  float blend = std::clamp(s.spatialBlend, 0.f, 1.f);
  // At blend 0 distance has no effect, at 1 the roll-off applies in full: volume 0.8, blend 0.5
  // and a distanceGain of 0.5 give 0.8 * 0.75 = 0.6.
  gain *= (1 - blend) + blend * s.distanceGain(glm::length(p - listener));
  if (rate < kStillPitch) gain = 0;
  alSourcef(v.al, AL_PITCH, std::max(rate, kStillPitch));
  alSourcef(v.al, AL_GAIN, gain);
  alSourcei(v.al, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
  // The position only gives direction, as the roll-off is already in the gain. An unplaced source
  // sits on the listener itself.
  if (blend > 0) {
    alSourcei(v.al, AL_SOURCE_RELATIVE, AL_FALSE);
    alSource3f(v.al, AL_POSITION, p.x, p.y, -p.z);
  } else {
    alSourcei(v.al, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(v.al, AL_POSITION, 0, 0, 0);
  }
}

void AudioSource::Impl::sync(vec3 listener) {
  if (playing) syncVoice(main, owner->loop, listener);
  for (Voice& v : oneShots) syncVoice(v, false, listener);
}

// Frees the device handles but leaves playheads and playing flags alone, so the engine's clock can
// run on without a device.
void AudioSource::Impl::releaseDevice() {
  auto drop = [](Voice& v) {
    if (v.al) {
      alSourceStop(v.al);
      alDeleteSources(1, &v.al);
      v.al = 0;
    }
  };
  drop(main);
  for (Voice& v : oneShots) drop(v);
}

AudioSource::Impl::~Impl() {
  if (system) releaseDevice();
}

AudioSource::AudioSource() : impl_(std::make_shared<Impl>()) { impl_->owner = this; }
AudioSource::~AudioSource() = default;

// Bind to the world's audio on first use: components may be made before they are attached.
static AudioSource::Impl& ready(const AudioSource& s, const std::shared_ptr<AudioSource::Impl>& impl) {
  // lastRealTime is negative until the first advance, so binding is tried once: audio has to be
  // installed before a source's first use.
  if (impl->lastRealTime < 0) {
    if (auto* sys = s.world().system<AudioSystem>()) {
      impl->system = sys;
      sys->add(impl);
    }
  }
  impl->advance(realNow(s));
  return *impl;
}

void AudioSource::play() {
  Impl& i = ready(*this, impl_);
  i.pending = false;
  // ready() has already ended a clip that ran out since the last frame, so that one can start
  // again here.
  if (i.playing) return;
  i.playing = i.startVoice(i.main, clip, 1);
}

void AudioSource::playDelayed(float seconds) {
  Impl& i = ready(*this, impl_);
  if (i.playing) {
    i.stopVoice(i.main);
    i.playing = false;
  }
  i.pending = true;
  i.startAt = realNow(*this) + std::max(0.f, seconds);
  if (seconds <= 0) i.advance(realNow(*this));
}

void AudioSource::playOneShot(const std::string& oneShotClip, float volumeScale) {
  Impl& i = ready(*this, impl_);
  Voice v;
  if (!i.startVoice(v, oneShotClip, volumeScale)) return;
  i.oneShots.push_back(std::move(v));
  ++i.oneShotsStarted;
}

int AudioSource::oneShotsStarted() const { return ready(*this, impl_).oneShotsStarted; }

void AudioSource::stop() {
  Impl& i = ready(*this, impl_);
  i.pending = false;
  i.stopVoice(i.main);
  i.playing = false;
  for (Voice& v : i.oneShots) i.stopVoice(v);
  i.oneShots.clear();
}

bool AudioSource::isPlaying() const {
  Impl& i = ready(*this, impl_);
  return i.playing || !i.oneShots.empty();
}

float AudioSource::time() const {
  Impl& i = ready(*this, impl_);
  return i.playing ? float(i.main.playhead) : 0.f;
}

float AudioSource::distanceGain(float distance) const {
  if (distance <= minDistance) return 1;
  if (distance >= maxDistance || maxDistance <= minDistance) return 0;
  // With the default 1 and 500, a distance of 250.5 gives 0.5.
  return 1 - (distance - minDistance) / (maxDistance - minDistance);
}

void AudioSource::awake() {
  if (playOnAwake && enabled()) play();
}

void AudioSource::onDisable() {
  if (!isDestroyed()) stop();
}

void AudioSource::onDestroy() { stop(); }

void AudioSource::describe(ClassBuilder<AudioSource>& c) {
  c.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("minDistance", &AudioSource::minDistance)
      .field("maxDistance", &AudioSource::maxDistance)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .method("Play", &AudioSource::play)
      .method("Stop", &AudioSource::stop)
      .method("PlayDelayed", &AudioSource::playDelayed);
}

void AudioListener::describe(ClassBuilder<AudioListener>&) {}

}  // namespace mw
