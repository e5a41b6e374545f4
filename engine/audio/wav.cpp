/*
 * Reads a PCM WAV file into a WavClip by walking its RIFF chunks. loadWav fetches the bytes and
 * parseWav checks them, taking the layout from the format chunk and the samples from the first
 * data chunk, which must come later. A failed parse may already have filled in the layout, so
 * `out` counts only when the result is true.
 */
#include "engine/audio/wav.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace mw {
namespace {

// Builds the little-endian value byte by byte, so neither the host's byte order nor the pointer's
// alignment matters.
std::uint32_t u32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t u16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

}  // namespace

double WavClip::seconds() const {
  if (channels <= 0 || sampleRate <= 0 || bitsPerSample <= 0) return 0;
  // For example, 176400 bytes of 16-bit stereo are 44100 frames of 4 bytes, which last 1 second at
  // 44100 Hz.
  double frames = double(data.size()) / double(channels * (bitsPerSample / 8));
  return frames / sampleRate;
}

bool parseWav(const std::vector<std::uint8_t>& b, WavClip& out, std::string& error) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  bool haveFormat = false;
  std::size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const std::uint8_t* chunk = b.data() + pos;
    std::uint32_t size = u32(chunk + 4);
    std::size_t body = pos + 8;
    // Subtracting avoids the overflow that adding a huge size to body could cause; the loop
    // condition guarantees body <= b.size().
    if (size > b.size() - body) {
      error = "chunk runs past the end of the file";
      return false;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) {
        error = "format chunk too short";
        return false;
      }
      int format = u16(b.data() + body);
      out.channels = u16(b.data() + body + 2);
      out.sampleRate = int(u32(b.data() + body + 4));
      out.bitsPerSample = u16(b.data() + body + 14);
      if (format != 1) {
        error = "not PCM (format " + std::to_string(format) + ")";
        return false;
      }
      if ((out.channels != 1 && out.channels != 2) || (out.bitsPerSample != 8 && out.bitsPerSample != 16) ||
          out.sampleRate <= 0) {
        error = "unsupported layout (" + std::to_string(out.channels) + " channels, " +
                std::to_string(out.bitsPerSample) + " bits, " + std::to_string(out.sampleRate) + " Hz)";
        return false;
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) {
        error = "data before the format chunk";
        return false;
      }
      std::size_t frame = std::size_t(out.channels) * std::size_t(out.bitsPerSample / 8);
      // Drops an incomplete last frame: of 1003 bytes in 16-bit stereo, 1000 are kept. The format
      // check above rules out a frame of 0 bytes.
      std::size_t usable = size - size % frame;
      out.data.assign(b.begin() + std::ptrdiff_t(body), b.begin() + std::ptrdiff_t(body + usable));
      return true;
    }
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  return false;
}

bool loadWav(const std::filesystem::path& file, WavClip& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open the file";
    return false;
  }
  // In one read: byte by byte, the menu's music alone took a debug build 20 ms at start.
  std::vector<std::uint8_t> bytes;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  // An empty file, or a failed tellg returning -1, leaves the vector empty, and parseWav then
  // reports the error.
  if (size > 0) {
    bytes.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    // Cuts the buffer to what was really read, so a short read leaves no zero bytes posing as file
    // content.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
  }
  return parseWav(bytes, out, error);
}

}  // namespace mw
