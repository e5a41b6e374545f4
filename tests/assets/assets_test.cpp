#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/wav.h"

namespace fs = std::filesystem;

namespace {

fs::path tree() {
  if (const char* s = std::getenv("MARLOWICK_SOURCE_DIR"); s && *s) return s;
  return MARLOWICK_TREE;
}

std::vector<std::uint8_t> bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const char* kSounds[] = {"engine", "horn", "click", "typing", "water", "warning", "success", "goal"};
const char* kTextures[] = {"steering", "gas", "brake", "gear_forward", "gear_reverse", "left", "right",
                           "lock", "button", "panel", "levelbutton", "ad", "logo", "radar", "blip",
                           "cam_outside", "cam_inside"};

TEST(Assets, EverySoundIsAPcmWavWithSamples) {
  for (const char* name : kSounds) {
    mw::WavClip clip;
    std::string error;
    auto file = tree() / "assets" / "sounds" / (std::string(name) + ".wav");
    ASSERT_TRUE(mw::loadWav(file, clip, error)) << file << ": " << error;
    EXPECT_GT(clip.seconds(), 0.02) << name;
    EXPECT_EQ(clip.channels, 1) << name;
  }
}

TEST(Assets, EveryTextureIsAPngWithAlpha) {
  const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (const char* name : kTextures) {
    auto b = bytes(tree() / "assets" / "textures" / (std::string(name) + ".png"));
    ASSERT_GE(b.size(), 33u) << name;
    EXPECT_EQ(std::memcmp(b.data(), signature, 8), 0) << name;
    EXPECT_EQ(std::memcmp(b.data() + 12, "IHDR", 4), 0) << name;
    EXPECT_EQ(b[25], 6) << name << ": colour type should be RGBA";
  }
}

// The committed files are the generator's output: a change to one without the other fails here.
TEST(Assets, CommittedFilesMatchTheGenerator) {
  fs::path out = fs::temp_directory_path() / ("marlowick_assets_check_" + std::to_string(::getpid()));
  fs::remove_all(out);
  std::string cmd = std::string("\"") + MAKE_ASSETS_EXE + "\" \"" + out.string() + "\" > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (const char* folder : {"sounds", "textures"})
    for (const auto& e : fs::directory_iterator(out / folder)) {
      auto committed = tree() / "assets" / folder / e.path().filename();
      ASSERT_TRUE(fs::exists(committed)) << committed << " is not committed";
      EXPECT_EQ(bytes(e.path()), bytes(committed)) << committed << " differs from the generator's output";
    }
  fs::remove_all(out);
}

}  // namespace
