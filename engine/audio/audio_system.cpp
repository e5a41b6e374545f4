/*
 * Finds and caches WAV clips, opens the OpenAL device and drives the known sources frame by frame.
 * beginFrame advances the sources' clocks from real time with or without a device; endFrame then
 * passes the listener's pose and the sources on to OpenAL, and returns at once when silent. Clip
 * data goes from loadClip's process-wide cache into buffers that belong to the device. The system
 * holds its sources weakly, so it never keeps one alive.
 */
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/audio/audio_internal.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace mw {
namespace {

std::filesystem::path gSoundFolder;
std::map<std::string, std::shared_ptr<const WavClip>, std::less<>> gClips;
// Keys already logged. A clip that fails to load is not cached, so each later loadClip tries it
// again, but only the first failure is logged.
std::vector<std::string> gReported;

// ALSA prints its own complaints to stderr while a device is probed; keep them out of the
// terminal (the outcome is logged by us in one line).
class QuietStderr {
 public:
  // Redirects file descriptor 2 itself rather than a C++ stream, so that output from C libraries
  // is caught as well. The flush sends earlier text to the real stderr first.
  QuietStderr() {
#if defined(__unix__)
    std::fflush(stderr);
    saved_ = dup(2);
    int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, 2);
    if (null >= 0) close(null);
#endif
  }
  ~QuietStderr() {
#if defined(__unix__)
    // Flushed before the descriptor is restored, so text still buffered from the probe does not
    // turn up on the terminal afterwards.
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, 2);
      close(saved_);
    }
#endif
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// A clip name is a file name under the sounds folder, never a way out of it.
bool safeClipName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  std::filesystem::path p{std::string(name)};
  // Compares whole path components: "x/../y" is refused, while a name such as "a..b" passes.
  for (const auto& part : p)
    if (part == "..") return false;
  // On Windows a name like "C:x" carries a drive, and appending it to the folder would replace the
  // folder instead of extending it.
  return name.find(':') == std::string_view::npos;
}

void reportOnce(const std::string& key, const std::string& line) {
  for (const auto& r : gReported)
    if (r == key) return;
  gReported.push_back(key);
  log(line);
}

}  // namespace

void setSoundFolder(const std::filesystem::path& folder) { gSoundFolder = folder; }

std::filesystem::path soundFolder() {
  if (!gSoundFolder.empty()) return gSoundFolder;
  if (const char* a = std::getenv("MARLOWICK_ASSETS"); a && *a) return std::filesystem::path(a) / "sounds";
  if (const char* s = std::getenv("MARLOWICK_SOURCE_DIR"); s && *s)
    return std::filesystem::path(s) / "assets" / "sounds";
  return std::filesystem::path("assets") / "sounds";
}

bool clipExists(std::string_view name) {
  std::error_code ec;
  if (!std::filesystem::is_directory(soundFolder(), ec)) return true;
  return safeClipName(name) && std::filesystem::is_regular_file(soundFolder() / (std::string(name) + ".wav"), ec);
}

std::shared_ptr<const WavClip> loadClip(std::string_view name) {
  if (auto it = gClips.find(name); it != gClips.end()) return it->second;
  std::string key(name);
  if (!safeClipName(name)) {
    reportOnce(key, "Audio clip \"" + key + "\" is not a clip name (a file name under the sounds folder)");
    return nullptr;
  }
  auto file = soundFolder() / (key + ".wav");
  auto clip = std::make_shared<WavClip>();
  std::string error;
  if (!loadWav(file, *clip, error)) {
    reportOnce(key, "Audio clip \"" + key + "\" not loaded: " + file.string() + ": " + error);
    return nullptr;
  }
  gClips.emplace(key, clip);
  return clip;
}

void clearClipCache() {
  gClips.clear();
  gReported.clear();
}

ALuint AudioSystem::Device::buffer(const std::string& clip) {
  if (auto it = buffers.find(clip); it != buffers.end()) return it->second;
  auto data = loadClip(clip);
  if (!data) return 0;
  // parseWav accepts only 1 or 2 channels and 8 or 16 bits, so these four formats cover every clip
  // that loads.
  ALenum format = data->channels == 1 ? (data->bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16)
                                      : (data->bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16);
  ALuint b = 0;
  alGenBuffers(1, &b);
  alBufferData(b, format, data->data.data(), ALsizei(data->data.size()), data->sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &b);
    b = 0;
  }
  // A buffer OpenAL refused is stored as 0, so its upload is not tried again. A clip that loadClip
  // could not supply returned earlier and is looked up afresh next time.
  buffers.emplace(clip, b);
  return b;
}

AudioSystem::Device::~Device() {
  // Order matters: buffers are deleted while the context can still serve the calls, the context is
  // detached before it is destroyed, and the device closes last.
  for (auto& [name, b] : buffers)
    if (b) alDeleteBuffers(1, &b);
  if (context && alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
  if (context) alcDestroyContext(context);
  if (device) alcCloseDevice(device);
}

AudioSystem::AudioSystem(bool silent) {
  if (silent) {
    status_ = "Audio: silent backend (sound is off)";
    log(status_);
    return;
  }
  // Assembled aside and moved into device_ only when every step has worked, so a non-null device_
  // means that sound is on.
  auto d = std::make_unique<Device>();
  {
    QuietStderr quiet;
    d->device = alcOpenDevice(nullptr);
    if (d->device) d->context = alcCreateContext(d->device, nullptr);
  }
  if (!d->device || !d->context || !alcMakeContextCurrent(d->context)) {
    if (d->context) alcDestroyContext(d->context);
    if (d->device) alcCloseDevice(d->device);
    // Cleared because the destructor of d still runs on return and would otherwise release both
    // handles a second time.
    d->context = nullptr;
    d->device = nullptr;
    status_ = "Audio: no sound device could be opened, using the silent backend (sound is off)";
    log(status_);
    return;
  }
  if (const ALCchar* n = alcGetString(d->device, ALC_DEVICE_SPECIFIER)) d->name = n;
  alDistanceModel(AL_NONE);  // the roll-off is computed by the engine (the same with and without a device)
  status_ = "Audio: device \"" + d->name + "\"";
  log(status_);
  device_ = std::move(d);
}

AudioSystem::~AudioSystem() {
  // Sources can outlive the system. They let go of their device handles while the device still
  // exists, and the cleared back pointer keeps them from reaching a system that is gone.
  for (auto& w : sources_)
    if (auto s = w.lock()) {
      s->releaseDevice();
      s->system = nullptr;
    }
  device_.reset();
}

bool AudioSystem::silent() const { return device_ == nullptr; }

void AudioSystem::setMuted(bool muted) {
  muted_ = muted;
  // Muting at the listener leaves each source's own volume alone; without a device only the flag
  // changes.
  if (device_) alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
}
std::string AudioSystem::deviceName() const { return device_ ? device_->name : std::string(); }

std::size_t AudioSystem::sourceCount() const {
  // Expired entries are removed only in add and beginFrame, so some may still be in the list here.
  std::size_t n = 0;
  for (auto& w : sources_) n += !w.expired();
  return n;
}

void AudioSystem::add(const std::shared_ptr<AudioSource::Impl>& source) {
  std::erase_if(sources_, [](auto& w) { return w.expired(); });
  sources_.push_back(source);
}

void AudioSystem::beginFrame(World& world) {
  const double now = world.time().realtimeSinceStartup;
  std::erase_if(sources_, [](auto& w) { return w.expired(); });
  for (auto& w : sources_)
    if (auto s = w.lock()) s->advance(now);
}

// After the frame's behaviours have changed pitch, volume and positions.
void AudioSystem::endFrame(World& world) {
  if (!device_) return;
  // The first enabled listener in object order wins; if there is none, the origin with an
  // unrotated facing is used.
  vec3 listener{0};
  quat facing{1, 0, 0, 0};
  for (auto& o : world.objects())
    if (auto* l = o->getComponent<AudioListener>(); l && l->isActiveAndEnabled() && !l->isDestroyed()) {
      listener = o->transform().position();
      facing = o->transform().rotation();
      break;
    }
  // OpenAL is right-handed: our +Z forward becomes its -Z.
  vec3 at = facing * kForward, up = facing * kUp;
  ALfloat orientation[6] = {at.x, at.y, -at.z, up.x, up.y, -up.z};
  // The position is mirrored like the directions, so z = 5 is sent as -5. The sync calls below get
  // the unmirrored position.
  alListener3f(AL_POSITION, listener.x, listener.y, -listener.z);
  alListenerfv(AL_ORIENTATION, orientation);
  for (auto& w : sources_)
    if (auto s = w.lock()) s->sync(listener);
}

void installAudio(World& world, bool silent) {
  // A second call keeps the system already installed, whatever its `silent` argument says.
  if (world.system<AudioSystem>()) return;
  world.addSystem<AudioSystem>(silent);
}

}  // namespace mw
