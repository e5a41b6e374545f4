/*
 * Writes short WAV files to a temporary folder, then advances a world in fixed steps and checks
 * when a source counts as playing. Each fixture test runs twice, once with the silent backend and
 * once with the device backend, and expects the same timing from both. The sound folder, the clip
 * cache and the log are global, so setup prepares them and teardown resets the first two. The
 * plain tests at the end cover installation, distance gain and the WAV parser without playing
 * anything.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_system.h"
#include "engine/audio/classes.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace mw {
namespace {

constexpr float kDt = 0.02f;

// A mono 16-bit clip of `seconds` at 8 kHz.
std::vector<std::uint8_t> makeWav(double seconds) {
  // One frame is one 2-byte sample: 0.5 s gives 4000 frames and 8000 bytes.
  const std::uint32_t rate = 8000, frames = std::uint32_t(seconds * rate), bytes = frames * 2;
  std::vector<std::uint8_t> w;
  // Copies exactly four characters and no terminator, which is why the "fmt " tag needs its
  // trailing space.
  auto str = [&](const char* s) { w.insert(w.end(), s, s + 4); };
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(std::uint8_t(v >> (8 * i))); };
  auto u16 = [&](std::uint16_t v) { w.push_back(std::uint8_t(v)); w.push_back(std::uint8_t(v >> 8)); };
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36, plus the samples.
  str("RIFF"); u32(36 + bytes); str("WAVE");
  // In order: chunk size, PCM format, one channel, sample rate, bytes per second, bytes per frame,
  // bits per sample. All numbers are little-endian.
  str("fmt "); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
  str("data"); u32(bytes);
  w.resize(w.size() + bytes, 0);
  return w;
}

void writeFile(const std::filesystem::path& p, const std::vector<std::uint8_t>& b) {
  // The stream is a temporary, so the file is flushed and closed when the statement ends.
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

class AudioFixture : public ::testing::TestWithParam<bool> {
 protected:
  // One folder per process: CTest runs the cases side by side.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("marlowick_audio_test_" + std::to_string(::getpid()));
  World world;
  GameObject* obj = nullptr;
  AudioSource* src = nullptr;

  void SetUp() override {
    std::filesystem::create_directories(dir);
    writeFile(dir / "one.wav", makeWav(1.0));
    writeFile(dir / "short.wav", makeWav(0.1));
    setSoundFolder(dir);
    // A clip cached by an earlier test in the same process must not stand in for the files just
    // written.
    clearClipCache();
    Log::clear();
    installAudio(world, GetParam());
    obj = world.createObject("Speaker");
    src = obj->addComponent<AudioSource>();
    src->clip = "one";
  }
  void TearDown() override {
    setSoundFolder({});
    clearClipCache();
    // With an error code, a folder that cannot be removed does not throw out of the teardown.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void run(float seconds) {
    // Rounding matters because 0.02 is not exact in binary: a quotient just under 23 for 0.46 s
    // would lose a step if truncated.
    for (int i = 0, n = int(std::lround(seconds / kDt)); i < n; ++i) world.step(kDt);
  }
};

// Both backends keep the same clock: the device (the null driver under test) never decides.
INSTANTIATE_TEST_SUITE_P(Backends, AudioFixture, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "Silent" : "Device"; });

TEST_P(AudioFixture, ClipPlaysForItsLengthAndPlayWhilePlayingDoesNothing) {
  src->play();
  EXPECT_TRUE(src->isPlaying());
  run(0.5f);
  src->play();  // must not restart
  EXPECT_NEAR(src->time(), 0.5f, 1e-3);
  // Now at 0.96 s of a 1 s clip, and at 1.02 s after the next run. Had the second play restarted
  // it, the clip would still be playing then.
  run(0.46f);
  EXPECT_TRUE(src->isPlaying());
  run(0.06f);
  EXPECT_FALSE(src->isPlaying());
}

TEST_P(AudioFixture, PitchChangesHowLongTheClipLasts) {
  src->pitch = 2;
  src->play();
  // At pitch 2 the 1 s clip lasts 0.5 s, so it plays at 0.48 s and is over at 0.52 s.
  run(0.48f);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->pitch, 2);
  run(0.04f);
  EXPECT_FALSE(src->isPlaying());
  // pitch 0 holds the clip
  src->pitch = 0;
  src->play();
  run(3);
  EXPECT_TRUE(src->isPlaying());
}

TEST_P(AudioFixture, LoopKeepsPlayingUntilStopped) {
  src->loop = true;
  src->play();
  run(3.3f);
  EXPECT_TRUE(src->isPlaying());
  // Three full rounds of the 1 s clip leave 0.3 s of the fourth.
  EXPECT_NEAR(src->time(), 0.3f, 1e-3);
  src->stop();
  EXPECT_FALSE(src->isPlaying());
  run(0.1f);
  EXPECT_FALSE(src->isPlaying());
}

TEST_P(AudioFixture, PlayDelayedCountsRealTimeAndIsNotPlayingBeforeItStarts) {
  world.setTimeScale(0);  // a paused game still starts the sound on time
  src->loop = true;
  src->playDelayed(2);
  EXPECT_FALSE(src->isPlaying());
  // The checks stand one step on either side of the 2 s start: 1.98 s and 2.02 s.
  run(1.98f);
  EXPECT_FALSE(src->isPlaying());
  run(0.04f);
  EXPECT_TRUE(src->isPlaying());
  // stop also cancels a start that has not happened yet
  src->stop();
  src->playDelayed(1);
  src->stop();
  // The clip still loops, so a start that was not cancelled would be heard at the end of this run
  // instead of having finished unnoticed.
  run(2);
  EXPECT_FALSE(src->isPlaying());
}

TEST_P(AudioFixture, OneShotsLayerOverTheClip) {
  src->playDelayed(2);
  src->playOneShot("short");
  EXPECT_TRUE(src->isPlaying());  // the one-shot plays, the clip still waits
  run(0.12f);
  EXPECT_FALSE(src->isPlaying());
  // The clip started at 2 s and is now 0.12 s in. The next runs take it to 0.88 s, still playing,
  // and to 1.08 s, past its end; the short sounds are long over by then.
  run(2);
  EXPECT_TRUE(src->isPlaying());
  src->playOneShot("short");
  src->playOneShot("short", 0.5f);
  src->play();  // the clip plays already: nothing changes
  run(0.76f);
  EXPECT_TRUE(src->isPlaying());
  run(0.2f);
  EXPECT_FALSE(src->isPlaying());
}

TEST_P(AudioFixture, MissingClipDoesNotPlayAndIsReportedOnce) {
  src->clip = "nothing";
  src->play();
  src->play();
  EXPECT_FALSE(src->isPlaying());
  // A name with a path in it is refused with a message of its own, apart from the one for a clip
  // that cannot be loaded.
  src->playOneShot("../one");
  EXPECT_FALSE(src->isPlaying());
  auto lines = Log::recent();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.starts_with("Audio clip \"nothing\" not loaded"); }),
            1);
  EXPECT_TRUE(Log::contains("Audio clip \"../one\" is not a clip name (a file name under the sounds folder)"));
}

TEST_P(AudioFixture, DisablingTheSourceOrDeactivatingTheObjectStopsIt) {
  src->loop = true;
  src->play();
  // No frame runs before the check, so the sound has to stop within the call itself.
  src->setEnabled(false);
  EXPECT_FALSE(src->isPlaying());
  src->setEnabled(true);
  src->play();
  obj->setActive(false);
  EXPECT_FALSE(src->isPlaying());
}

TEST_P(AudioFixture, PlayOnAwakeFromTheSceneFields) {
  registerAudioClasses();
  // Fields set between beginLoad and endLoad are in place before the load calls are made, so the
  // clip already plays when endLoad returns, without a frame.
  world.beginLoad();
  auto* o = world.createObject("Hum");
  auto* s = o->addComponent<AudioSource>();
  s->clip = "one";
  s->playOnAwake = true;
  world.endLoad();
  EXPECT_TRUE(s->isPlaying());
}

TEST(AudioSilent, InstallLogsOneLine) {
  Log::clear();
  World w;
  installAudio(w, true);
  // Installing again must neither log a second line nor lose the system.
  installAudio(w, true);
  EXPECT_EQ(Log::count("Audio: silent backend (sound is off)"), 1u);
  EXPECT_TRUE(w.system<AudioSystem>()->silent());
}

TEST(AudioRollOff, LinearBetweenMinAndMax) {
  AudioSource s;
  s.minDistance = 10;
  s.maxDistance = 30;
  // Between the two distances the gain is (30 - d) / 20, so 25 gives 0.25. It stays 1 nearer than
  // the minimum and 0 beyond the maximum.
  struct Case { float d, gain; } cases[] = {{0, 1}, {10, 1}, {20, 0.5f}, {25, 0.25f}, {30, 0}, {100, 0}};
  for (auto c : cases) EXPECT_FLOAT_EQ(s.distanceGain(c.d), c.gain) << c.d;
}

TEST(Wav, RejectsBrokenFilesWithAReason) {
  WavClip clip;
  std::string error;
  auto good = makeWav(0.5);
  // The broken files below are copies of this one, so the test ends here if the intact file does
  // not parse.
  ASSERT_TRUE(parseWav(good, clip, error)) << error;
  EXPECT_NEAR(clip.seconds(), 0.5, 1e-9);

  struct Case { const char* what; std::vector<std::uint8_t> bytes; const char* reason; };
  auto truncated = good;
  // Keeps the 44 header bytes and 56 bytes of samples, while the data chunk still announces 8000.
  truncated.resize(100);
  auto notPcm = good;
  // Offset 20 is the low byte of the format number, after the 12-byte RIFF header and the 8-byte
  // fmt chunk header.
  notPcm[20] = 3;  // float samples
  std::vector<Case> cases = {{"empty", {}, "not a RIFF/WAVE file"},
                             {"truncated", truncated, "chunk runs past the end of the file"},
                             {"float", notPcm, "not PCM (format 3)"}};
  for (auto& c : cases) {
    EXPECT_FALSE(parseWav(c.bytes, clip, error)) << c.what;
    EXPECT_EQ(error, c.reason) << c.what;
  }
}

}  // namespace
}  // namespace mw
