/*
 * Finds texture files by name and keeps what it read from them in one shared cache: sizes in one
 * map, decoded pixels in another, each filled on first request. Both loaders hold the mutex from
 * lookup to insertion, file reading included, so two threads cannot load one name at once. A
 * failure is kept like a success, and the name is tried again only after clearTextureCache.
 */
#include "engine/render/textures.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <set>

#include <stb_image.h>

#include "engine/core/log.h"

namespace mw {
namespace {

struct TextureCache {
  std::mutex mutex;
  std::filesystem::path root;
  std::set<std::string, std::less<>> reported;
  std::map<std::string, Texture, std::less<>> infos;
  std::map<std::string, std::shared_ptr<const Image8>, std::less<>> pixels;
};

TextureCache& cache() {
  static TextureCache c;
  return c;
}

std::filesystem::path findRoot() {
  if (const char* a = std::getenv("MARLOWICK_ASSETS"); a && *a) return a;
  if (const char* s = std::getenv("MARLOWICK_SOURCE_DIR"); s && *s) return std::filesystem::path(s) / "assets";
  return "assets";
}

std::filesystem::path textureFile(std::string_view name) {
  std::filesystem::path p = assetRoot() / "textures" / std::string(name);
  // "steering" becomes steering.png, while "sky.jpg" keeps its extension.
  if (!p.has_extension()) p += ".png";
  return p;
}

// Names come from scene files: keep them inside the textures folder.
bool safeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
  // Two dots are refused anywhere, so "a..b" fails along with "../a".
  return name.find("..") == std::string_view::npos;
}

void reportMissing(TextureCache& c, std::string_view name, const std::string& why) {
  // Both loaders share this set, so a name that fails in each of them still logs one line.
  if (c.reported.insert(std::string(name)).second) log("texture \"" + std::string(name) + "\" not loaded: " + why);
}

}  // namespace

void setAssetRoot(const std::filesystem::path& root) {
  std::lock_guard lock(cache().mutex);
  cache().root = root;
}

// Takes no lock: the loaders get here through textureFile with the mutex already held, and a
// std::mutex cannot be locked again by its owner.
std::filesystem::path assetRoot() {
  auto& c = cache();
  if (c.root.empty()) c.root = findRoot();
  return c.root;
}

bool textureExists(std::string_view name) {
  std::error_code ec;
  if (!std::filesystem::is_directory(assetRoot() / "textures", ec)) return true;
  return safeName(name) && std::filesystem::is_regular_file(textureFile(name), ec);
}

Texture loadTexture(std::string_view name) {
  auto& c = cache();
  std::lock_guard lock(c.mutex);
  if (auto it = c.infos.find(name); it != c.infos.end()) return it->second;
  Texture t;
  t.name = std::string(name);
  if (!safeName(name)) {
    reportMissing(c, name, "not a plain asset name");
  } else {
    std::string file = textureFile(name).string();
    int w = 0, h = 0, comp = 0;
    // Reads the size without decoding the image; on failure the Texture keeps its default 64 x 64.
    if (stbi_info(file.c_str(), &w, &h, &comp) && w > 0 && h > 0) {
      t.width = w;
      t.height = h;
      t.loaded = true;
    } else {
      reportMissing(c, name, "cannot read " + file);
    }
  }
  c.infos.emplace(t.name, t);
  return t;
}

std::shared_ptr<const Image8> loadTexturePixels(std::string_view name) {
  auto& c = cache();
  std::lock_guard lock(c.mutex);
  if (auto it = c.pixels.find(name); it != c.pixels.end()) return it->second;
  std::shared_ptr<Image8> img;
  if (!safeName(name)) {
    reportMissing(c, name, "not a plain asset name");
  } else {
    std::string file = textureFile(name).string();
    int w = 0, h = 0, comp = 0;
    if (stbi_uc* data = stbi_load(file.c_str(), &w, &h, &comp, 4)) {
      img = std::make_shared<Image8>();
      img->width = w;
      img->height = h;
      // Four bytes a pixel whatever the file holds, since stbi_load was asked for 4 channels: 2 x
      // 3 pixels take 24 bytes.
      img->rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
      stbi_image_free(data);
    } else {
      reportMissing(c, name, "cannot read " + file);
    }
  }
  c.pixels.emplace(std::string(name), img);
  return img;
}

void clearTextureCache() {
  auto& c = cache();
  std::lock_guard lock(c.mutex);
  c.reported.clear();
  c.infos.clear();
  c.pixels.clear();
}

}  // namespace mw
