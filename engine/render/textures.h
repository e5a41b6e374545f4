#pragma once
// Textures: PNG files under assets/textures, found by name ("steering" -> steering.png).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

/// The folder that holds the game's assets. Set by the app; otherwise found from
/// MARLOWICK_ASSETS, MARLOWICK_SOURCE_DIR/assets or ./assets.
void setAssetRoot(const std::filesystem::path& root);
std::filesystem::path assetRoot();

/// A texture as behaviours hold it: its name and its size in pixels.
struct Texture {
  std::string name;
  int width = 64;
  int height = 64;
  bool loaded = false;  // false: the file is missing or broken (drawn as a flat colour)
  explicit operator bool() const { return loaded; }
};

/// Whether the texture file of `name` is there; true when the textures folder itself is
/// missing (a tree without assets cannot tell).
bool textureExists(std::string_view name);
/// Looks the texture up (size from the file header); a missing one logs one line.
Texture loadTexture(std::string_view name);

/// Decoded RGBA8 pixels, rows top to bottom.
struct Image8 {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};
/// Decodes the named texture; nullptr if missing (logged once per name).
std::shared_ptr<const Image8> loadTexturePixels(std::string_view name);
/// Forgets which names were reported missing and the decoded pixels (tests).
void clearTextureCache();

}  // namespace mw
