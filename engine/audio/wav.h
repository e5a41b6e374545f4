#pragma once
// Reading PCM WAV files (8 or 16 bit, mono or stereo), the only clip format the game ships.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mw {

struct WavClip {
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  std::vector<std::uint8_t> data;  // interleaved samples as stored
  double seconds() const;
};

/// Parses a WAV file held in memory; on failure returns false and says why in `error`.
bool parseWav(const std::vector<std::uint8_t>& bytes, WavClip& out, std::string& error);
bool loadWav(const std::filesystem::path& file, WavClip& out, std::string& error);

}  // namespace mw
